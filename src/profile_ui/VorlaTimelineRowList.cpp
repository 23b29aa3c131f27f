#include "VorlaTimelineRowList.h"

#include <QVariantMap>

VorlaTimelineRowList::VorlaTimelineRowList(const QVariantList &rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(rows)
{
    if (!rows.isEmpty() && rows.first().metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap first = rows.first().toMap();
        for (auto field = first.keyBegin(); field != first.keyEnd(); ++field)
            m_fields.append(field->toUtf8());
    }
}

int VorlaTimelineRowList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VorlaTimelineRowList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &row = m_rows.at(index.row());
    if (m_fields.isEmpty())
        return role == Qt::UserRole ? row : QVariant();
    const qsizetype field = role - Qt::UserRole;
    if (field < 0 || field >= m_fields.size())
        return {};
    return row.toMap().value(QString::fromUtf8(m_fields.at(field)));
}

QHash<int, QByteArray> VorlaTimelineRowList::roleNames() const
{
    if (m_fields.isEmpty())
        return {{Qt::UserRole, "modelData"}};
    QHash<int, QByteArray> roles;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        roles.insert(Qt::UserRole + int(i), m_fields.at(i));
    return roles;
}
