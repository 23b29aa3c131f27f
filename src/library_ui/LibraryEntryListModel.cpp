#include "LibraryEntryListModel.h"

#include "UuidText.h"

namespace {

bool sameIdentities(const QList<LibraryEntry> &a, const QList<LibraryEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].isOwned() != b[i].isOwned() || a[i].id() != b[i].id())
            return false;
    }
    return true;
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

void LibraryEntryListModel::setEntries(QList<LibraryEntry> entries)
{
    if (!sameIdentities(m_entries, entries)) {
        const bool countChanges = m_entries.size() != entries.size();
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        updateSelectedRows();
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (m_entries[i] == entries[i])
            continue;
        m_entries[i] = std::move(entries[i]);
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed);
    }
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
