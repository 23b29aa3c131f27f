#include "NotificationRowList.h"

#include "InboxRowPresenter.h"

int NotificationRowList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant NotificationRowList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case RowRole: return QVariant::fromValue(entry.row);
    case DayTitleRole: return entry.dayTitle;
    case FirstInDayRole: return entry.firstInDay;
    case LastInDayRole: return entry.lastInDay;
    default: return {};
    }
}

QHash<int, QByteArray> NotificationRowList::roleNames() const
{
    return {{RowRole, "row"}, {DayTitleRole, "dayTitle"}, {FirstInDayRole, "firstInDay"}, {LastInDayRole, "lastInDay"}};
}

void NotificationRowList::replace(const QList<Entry> &entries)
{
    const bool sameShape = entries.size() == m_entries.size()
                           && std::equal(entries.cbegin(), entries.cend(), m_entries.cbegin(),
                                         [](const Entry &a, const Entry &b) {
                                             return a.row == b.row && a.dayTitle == b.dayTitle
                                                    && a.firstInDay == b.firstInDay && a.lastInDay == b.lastInDay;
                                         });
    if (sameShape)
        return;
    const QString firstBefore = firstDayTitle();
    beginResetModel();
    m_entries = entries;
    endResetModel();
    if (firstDayTitle() != firstBefore)
        Q_EMIT firstDayTitleChanged();
}
