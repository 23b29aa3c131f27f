#include "LibraryEntryListModel.h"

#include "UuidText.h"

namespace {

bool sameEntryIdentity(const LibraryEntry &a, const LibraryEntry &b)
{
    return a.isOwned() == b.isOwned() && a.id() == b.id();
}

} // namespace

int LibraryEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LibraryEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LibraryEntry &entry = m_entries[index.row()];
    switch (role) {
    case EntryRole:
        return QVariant::fromValue(entry);
    case EntryIDRole:
        return UuidText::upper(entry.id());
    case IsOwnedRole:
        return entry.isOwned();
    case SampleRole:
        return entry.sample() ? QVariant::fromValue(*entry.sample()) : QVariant::fromValue(Sample{});
    case SavedSampleRole:
        return entry.savedSample() ? QVariant::fromValue(*entry.savedSample()) : QVariant::fromValue(SavedSample{});
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryEntryListModel::roleNames() const
{
    return {{EntryRole, "entry"},
            {EntryIDRole, "entryID"},
            {IsOwnedRole, "isOwned"},
            {SampleRole, "sample"},
            {SavedSampleRole, "savedSample"}};
}

int LibraryEntryListModel::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id() == id)
            return int(i);
    }
    return -1;
}

// The rows between the entries both lists begin and end with are taken out and the new ones
// put in their place, never the whole list reset: a view that is still making a row between
// frames cancels it by its old number after a reset, and warns when the new list is shorter.
void LibraryEntryListModel::setEntries(QList<LibraryEntry> entries)
{
    const qsizetype oldSize = m_entries.size();
    const qsizetype newSize = entries.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && sameEntryIdentity(m_entries[head], entries[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < oldSize - head && tail < newSize - head
           && sameEntryIdentity(m_entries[oldSize - 1 - tail], entries[newSize - 1 - tail]))
        ++tail;
    if (oldSize - tail > head) {
        beginRemoveRows({}, int(head), int(oldSize - tail - 1));
        m_entries.remove(head, oldSize - tail - head);
        endRemoveRows();
    }
    if (newSize - tail > head) {
        beginInsertRows({}, int(head), int(newSize - tail - 1));
        m_entries.insert(head, newSize - tail - head, LibraryEntry());
        for (qsizetype i = head; i < newSize - tail; ++i)
            m_entries[i] = entries[i];
        endInsertRows();
    }
    for (qsizetype i = 0; i < newSize; ++i) {
        if (m_entries[i] == entries[i])
            continue;
        m_entries[i] = std::move(entries[i]);
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed);
    }
    if (oldSize != newSize)
        Q_EMIT countChanged();
    updateSelectedRows();
}

void LibraryEntryListModel::setSelection(const LibraryEntry::Selection &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    updateSelectedRows();
}

void LibraryEntryListModel::updateSelectedRows()
{
    int own = -1;
    int saved = -1;
    for (qsizetype i = 0; i < m_entries.size() && (own < 0 || saved < 0); ++i) {
        const LibraryEntry &entry = m_entries[i];
        const std::optional<QUuid> &selected = entry.isOwned() ? m_selection.sampleID : m_selection.bookmarkedID;
        if (!selected || entry.id() != *selected)
            continue;
        int &row = entry.isOwned() ? own : saved;
        if (row < 0)
            row = int(i);
    }
    if (own == m_selectedOwnRow && saved == m_selectedSavedRow)
        return;
    m_selectedOwnRow = own;
    m_selectedSavedRow = saved;
    Q_EMIT selectedRowsChanged();
}
