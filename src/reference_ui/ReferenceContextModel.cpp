#include "ReferenceContextModel.h"

#include "Color.h"
#include "LibraryNotifications.h"
#include "ReferenceBreakdownRows.h"
#include "NotificationCenter.h"
#include "ReferenceStore.h"
#include "ShellDateFormat.h"
#include "UrlOpener.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QLocale>

namespace {

const QString uncategorized = QStringLiteral("Uncategorized");

QString capitalisedWords(const QString &text)
{
    QString words = text.toLower();
    bool wordStart = true;
    for (QChar &c : words) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return words;
}

QVariantMap row(const QString &title, const QString &value)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("value"), value}};
}

QVariantList designRows(const QList<RelatedReference> &designs, qsizetype limit)
{
    QVariantList rows;
    for (const RelatedReference &design : designs.first(std::min(limit, designs.size())))
        rows.append(QVariantMap{{QStringLiteral("name"), design.name}, {QStringLiteral("imageURL"), design.imageURLValue()}});
    return rows;
}

QString handleOf(const ReferencePerson &person)
{
    return person.username ? QStringLiteral("@") + *person.username : QString();
}

} // namespace

ReferenceContextModel::ReferenceContextModel(QObject *parent)
    : QObject(parent)
{
}

void ReferenceContextModel::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->related(), nullptr, this, nullptr);
    }
    m_store = store;
    // Another design opens with its sections folded.
    if (m_openSection != Section::None) {
        m_openSection = Section::None;
        Q_EMIT openSectionChanged();
    }
    if (store) {
        for (auto signal :
             {&ReferenceStore::detailChanged, &ReferenceStore::authorChanged, &ReferenceStore::isFollowingChanged})
            connect(store, signal, this, &ReferenceContextModel::changed);
        for (auto signal : {&ReferenceRelations::saversChanged, &ReferenceRelations::collectionsChanged,
                            &ReferenceRelations::similarChanged, &ReferenceRelations::byAuthorChanged})
            connect(store->related(), signal, this, &ReferenceContextModel::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void ReferenceContextModel::toggleSection(Section section)
{
    m_openSection = m_openSection == section ? Section::None : section;
    Q_EMIT openSectionChanged();
}

// MARK: Author

bool ReferenceContextModel::hasAuthor() const
{
    return m_store && m_store->authorPerson().has_value();
}

QVariant ReferenceContextModel::author() const
{
    if (!m_store)
        return {};
    const std::optional<ReferencePerson> person = m_store->authorPerson();
    return person ? QVariant::fromValue(*person) : QVariant();
}

QString ReferenceContextModel::authorHandle() const
{
    const std::optional<ReferencePerson> person = m_store ? m_store->authorPerson() : std::nullopt;
    return person ? handleOf(*person) : QString();
}

QString ReferenceContextModel::authorTooltip() const
{
    const QString handle = authorHandle();
    return handle.isEmpty() ? QString() : QStringLiteral("Open ") + handle + QStringLiteral(" on the web");
}

void ReferenceContextModel::openAuthor() const
{
    const std::optional<ReferencePerson> person = m_store ? m_store->authorPerson() : std::nullopt;
    if (!person)
        return;
    const QUrl url = profileURL(person->usernameText(), m_store->webHost());
    if (!url.isEmpty())
        UrlOpener::shared()->open(url);
}

bool ReferenceContextModel::authorIsPrivate() const
{
    return m_store && m_store->authorIsPrivate() && !m_store->isOwnedByCurrentUser();
}

QString ReferenceContextModel::followNote() const
{
    return authorIsPrivate() ? QStringLiteral("Private profile") : QString();
}

QString ReferenceContextModel::followNoteHelp() const
{
    return authorIsPrivate() ? QStringLiteral("This member keeps their profile private, so they can’t be followed.") : QString();
}

bool ReferenceContextModel::showsFollow() const
{
    return m_store && m_store->hasFollowState() && !m_store->authorIsPrivate()
           && !(m_store->hasDetail() && m_store->isOwnedByCurrentUser());
}

QString ReferenceContextModel::followTitle() const
{
    return m_store && m_store->isFollowingValue() ? QStringLiteral("Following") : QStringLiteral("Follow");
}

void ReferenceContextModel::toggleFollow() const
{
    if (m_store)
        m_store->startToggleFollow();
}

QString ReferenceContextModel::note() const
{
    if (!m_store || !m_store->detail())
        return {};
    return m_store->detail()->note.value_or(QString());
}

QVariantList ReferenceContextModel::breakdownRows() const
{
    QVariantList rows;
    if (!m_store)
        return rows;
    for (const ReferenceBreakdownRows::Row &line : ReferenceBreakdownRows::of(m_store->detail()))
        rows.append(QVariantMap{{QStringLiteral("term"), line.term}, {QStringLiteral("detail"), line.detail}});
    return rows;
}

QString ReferenceContextModel::breakdownPlaceholder() const
{
    return ReferenceBreakdownRows::placeholder(m_store ? m_store->detail() : std::nullopt);
}

// MARK: Palette and collections

QVariantList ReferenceContextModel::palette() const
{
    if (!m_store || !m_store->detail() || !m_store->detail()->tokens)
        return {};
    QVariantList colours;
    for (const ColorToken &token : m_store->detail()->tokens->colors)
        colours.append(QVariantMap{{QStringLiteral("hex"), token.hex},
                                   {QStringLiteral("label"), token.hex.toUpper()},
                                   {QStringLiteral("role"), capitalisedWords(token.role)},
                                   {QStringLiteral("color"), Color::fromHex(token.hex)}});
    return colours;
}

QString ReferenceContextModel::collectionsTitle() const
{
    const qint64 count = m_store ? m_store->related()->collectionsTotal() : 0;
    return QStringLiteral("In %1 collection%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

QVariantList ReferenceContextModel::collectionRows() const
{
    if (!m_store)
        return {};
    QVariantList rows;
    for (const ReferenceCollectionLink &link : m_store->related()->collectionLinks()) {
        QStringList subtitle;
        if (link.owner)
            subtitle.append(link.owner->displayLabel());
        subtitle.append(QString::number(link.itemCount) + QStringLiteral(" references"));
        rows.append(QVariantMap{{QStringLiteral("name"), link.name},
                                {QStringLiteral("subtitle"), subtitle.join(QStringLiteral(" · "))},
                                {QStringLiteral("coverURL"), link.coverURLValue()}});
    }
    return rows;
}

void ReferenceContextModel::openCollection(int index) const
{
    if (!m_store || index < 0 || index >= m_store->related()->collectionLinks().size())
        return;
    const QUrl url = collectionURL(m_store->related()->collectionLinks().at(index), m_store->webHost());
    if (!url.isEmpty())
        UrlOpener::shared()->open(url);
}

QUrl ReferenceContextModel::collectionURL(const ReferenceCollectionLink &link, const QUrl &webHost)
{
    if (!link.owner || !link.owner->username || link.owner->username->isEmpty())
        return {};
    const QString last = link.slug && !link.slug->isEmpty() ? *link.slug : UuidText::lower(link.id);
    return WebHostLink::page(webHost, '/' + QUrl::toPercentEncoding(*link.owner->username) + "/collections/"
                                          + QUrl::toPercentEncoding(last));
}

QUrl ReferenceContextModel::profileURL(const QString &username, const QUrl &webHost)
{
    if (username.isEmpty())
        return {};
    return WebHostLink::page(webHost, '/' + QUrl::toPercentEncoding(username));
}

// MARK: Details and savers

QVariantList ReferenceContextModel::detailRows() const
{
    if (!m_store || !m_store->detail())
        return {};
    const ReferenceDetail &detail = *m_store->detail();
    QVariantList rows{row(QStringLiteral("Uploaded"), ShellDateFormat::mediumDate(detail.createdAt)),
                      row(QStringLiteral("Views"), QLocale().toString(detail.viewsCount))};
    const QString category = detail.categoryName.value_or(QString());
    if (!m_store->isMotion() && !category.isEmpty() && category != uncategorized)
        rows.append(row(QStringLiteral("Category"), category));
    if (const std::optional<QString> platform = detail.platformLabel())
        rows.append(row(QStringLiteral("Platform"), *platform));
    return rows;
}

QString ReferenceContextModel::savesText() const
{
    if (!m_store)
        return QStringLiteral("0");
    const qint64 saves = m_store->detail() ? m_store->detail()->savesCount : 0;
    return QString::number(std::max(saves, m_store->related()->saversTotal().value_or(0)));
}

QVariantList ReferenceContextModel::saverFaces() const
{
    if (!m_store)
        return {};
    const QList<ReferencePerson> &savers = m_store->related()->savers();
    QVariantList faces;
    for (const ReferencePerson &person : savers.first(std::min<qsizetype>(saverFaceLimit, savers.size())))
        faces.append(QVariant::fromValue(person));
    return faces;
}

QVariantList ReferenceContextModel::saverRows() const
{
    if (!m_store)
        return {};
    QVariantList rows;
    for (const ReferencePerson &person : m_store->related()->savers())
        rows.append(QVariantMap{{QStringLiteral("person"), QVariant::fromValue(person)},
                                {QStringLiteral("label"), person.displayLabel()},
                                {QStringLiteral("handle"), handleOf(person)}});
    return rows;
}

bool ReferenceContextModel::canShowSavers() const
{
    return m_store && !m_store->related()->savers().isEmpty();
}

void ReferenceContextModel::openSaver(int index) const
{
    if (!m_store || index < 0 || index >= m_store->related()->savers().size())
        return;
    const QUrl url = profileURL(m_store->related()->savers().at(index).usernameText(), m_store->webHost());
    if (!url.isEmpty())
        UrlOpener::shared()->open(url);
}

// MARK: Keep exploring

QStringList ReferenceContextModel::tags() const
{
    if (!m_store || !m_store->detail())
        return {};
    const QStringList &all = m_store->detail()->tags;
    return all.first(std::min<qsizetype>(tagLimit, all.size()));
}

void ReferenceContextModel::searchTag(const QString &tag) const
{
    notifications()->post(LibraryNotifications::openDiscover, QString(QStringLiteral("search:") + tag));
}

const QList<RelatedReference> &ReferenceContextModel::relatedList() const
{
    return m_store->related()->similar().isEmpty() ? m_store->related()->byAuthor() : m_store->related()->similar();
}

QVariantList ReferenceContextModel::relatedRows() const
{
    return m_store ? designRows(relatedList(), relatedLimit) : QVariantList();
}

bool ReferenceContextModel::showsKeepExploring() const
{
    return m_store && (!tags().isEmpty() || !m_store->related()->similar().isEmpty() || !m_store->related()->byAuthor().isEmpty());
}

void ReferenceContextModel::openRelated(int index) const
{
    if (!m_store || index < 0 || index >= std::min<qsizetype>(relatedLimit, relatedList().size()))
        return;
    open(relatedList().at(index));
}

void ReferenceContextModel::open(const RelatedReference &design) const
{
    notifications()->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(design.entry(m_store->entryOrigin())));
}

NotificationCenter *ReferenceContextModel::notifications() const
{
    return m_notifications ? m_notifications.data() : NotificationCenter::defaultCenter();
}

// MARK: Related sheet

QVariantList ReferenceContextModel::sheetSections() const
{
    if (!m_store)
        return {};
    QVariantList sections;
    const auto add = [&](const QString &key, const QString &heading, const QList<RelatedReference> &designs) {
        if (!designs.isEmpty())
            sections.append(QVariantMap{{QStringLiteral("key"), key},
                                        {QStringLiteral("heading"), heading},
                                        {QStringLiteral("items"), designRows(designs, designs.size())}});
    };
    add(QStringLiteral("similar"), QStringLiteral("Similar references"), m_store->related()->similar());
    add(QStringLiteral("byAuthor"), moreByHeading(), m_store->related()->byAuthor());
    return sections;
}

void ReferenceContextModel::openSheetItem(const QString &key, int index) const
{
    if (!m_store)
        return;
    const ReferenceRelations *related = m_store->related();
    const QList<RelatedReference> &designs = key == QLatin1String("similar") ? related->similar() : related->byAuthor();
    if (index >= 0 && index < designs.size())
        open(designs.at(index));
}

QString ReferenceContextModel::moreByHeading() const
{
    const std::optional<ReferencePerson> person = m_store ? m_store->authorPerson() : std::nullopt;
    return QStringLiteral("More by ") + (person ? person->displayLabel() : QStringLiteral("this person"));
}
