#include "AnnotatedDesignList.h"

#include "AnnotationsPageModel.h"
#include "RelativeDateFormatter.h"
#include "UuidText.h"

AnnotatedDesignList::AnnotatedDesignList(const RelativeDateFormatter *dates, QObject *parent)
    : QAbstractListModel(parent)
    , m_dates(dates)
{
}

void AnnotatedDesignList::setDesigns(const QList<AnnotatedDesign> &designs)
{
    if (designs == m_designs)
        return;
    beginResetModel();
    m_designs = designs;
    endResetModel();
    Q_EMIT contentChanged();
}

void AnnotatedDesignList::setCopiedID(const std::optional<QUuid> &id)
{
    const std::optional<QUuid> before = m_copiedID;
    m_copiedID = id;
    for (int row = 0; row < m_designs.size(); ++row) {
        const QUuid &design = m_designs.at(row).id;
        if (design == before || design == id)
            Q_EMIT dataChanged(index(row), index(row), {CopiedRole});
    }
}

int AnnotatedDesignList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_designs.size());
}

QVariant AnnotatedDesignList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_designs.size())
        return {};
    const AnnotatedDesign &design = m_designs.at(index.row());
    switch (role) {
    case DesignIDRole:
        return UuidText::upper(design.id);
    case NameRole:
        return design.name;
    case SubtitleRole:
        return subtitle(design);
    case AvailableRole:
        return design.available;
    case ImageURLRole:
        return design.imageURL(m_links.webHost, m_links.projectURL).value_or(QUrl());
    case NotesRole:
        return noteItems(design);
    case PinsRole:
        return pinItems(design);
    case CopiedRole:
        return m_copiedID == design.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> AnnotatedDesignList::roleNames() const
{
    return {{DesignIDRole, "designID"}, {NameRole, "name"},   {SubtitleRole, "subtitle"}, {AvailableRole, "available"},
            {ImageURLRole, "imageURL"}, {NotesRole, "notes"}, {PinsRole, "pins"},         {CopiedRole, "copied"}};
}

QString AnnotatedDesignList::subtitle(const AnnotatedDesign &design) const
{
    QStringList parts;
    if (design.owner)
        parts.append(QLatin1Char('@') + *design.owner);
    parts.append(design.available ? m_dates->relative(design.latestAt, RelativeDateFormatter::Units::Abbreviated,
                                                      RelativeDateFormatter::Presentation::Named)
                                  : QStringLiteral("No longer available"));
    return parts.join(QStringLiteral(" · "));
}

QVariantList AnnotatedDesignList::noteItems(const AnnotatedDesign &design) const
{
    const QHash<QUuid, int> numbers = AnnotationsPageModel::pinNumbers(design);
    const bool dated = design.notes.size() >= 2;
    QVariantList items;
    items.reserve(design.notes.size());
    for (const AnnotatedDesign::Note &note : design.notes) {
        items.append(QVariantMap{
            {QStringLiteral("id"), UuidText::upper(note.id)},
            {QStringLiteral("body"), note.body},
            {QStringLiteral("number"), numbers.value(note.id, 0)},
            {QStringLiteral("date"), dated ? m_dates->relative(note.createdAt, RelativeDateFormatter::Units::Abbreviated,
                                                               RelativeDateFormatter::Presentation::Named)
                                           : QString()},
        });
    }
    return items;
}

QVariantList AnnotatedDesignList::pinItems(const AnnotatedDesign &design)
{
    const QHash<QUuid, int> numbers = AnnotationsPageModel::pinNumbers(design);
    QVariantList pins;
    for (const AnnotatedDesign::Note &note : design.notes) {
        if (!note.hasPin || !numbers.contains(note.id))
            continue;
        pins.append(QVariantMap{{QStringLiteral("number"), numbers.value(note.id)},
                                {QStringLiteral("x"), note.x.value_or(0)},
                                {QStringLiteral("y"), note.y.value_or(0)}});
    }
    return pins;
}
