#pragma once

#include "LibraryEntry.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

// A derived list of the library pane for its grid or list: one row per entry, read by the
// delegates as `entry` (libraryEntry), `entryID`, `isOwned`, `sample` and `savedSample`.
//
// `selectedOwnRow` and `selectedSavedRow` are the rows of the own design and of the save the
// pane has selected (-1: none): a delegate compares its index with them, which takes no
// JavaScript string (comparing ids as texts made two for each item a scrolled grid showed).
class LibraryEntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LibraryContentModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedOwnRow READ selectedOwnRow NOTIFY selectedRowsChanged)
    Q_PROPERTY(int selectedSavedRow READ selectedSavedRow NOTIFY selectedRowsChanged)

public:
    enum Role { EntryRole = Qt::UserRole + 1, EntryIDRole, IsOwnedRole, SampleRole, SavedSampleRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<LibraryEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    // The row whose entry has `id`, or -1.
    int indexOf(const QUuid &id) const;

    // Same ids in the same order: the rows that differ change in place (the view keeps its
    // items and scroll position); otherwise the list is replaced.
    void setEntries(QList<LibraryEntry> entries);

    int selectedOwnRow() const { return m_selectedOwnRow; }
    int selectedSavedRow() const { return m_selectedSavedRow; }
    // The pane's selection: an own design's id, a save's id (its saveID).
    void setSelection(const LibraryEntry::Selection &selection);

Q_SIGNALS:
    void countChanged();
    void selectedRowsChanged();

private:
    void updateSelectedRows();

    QList<LibraryEntry> m_entries;
    LibraryEntry::Selection m_selection;
    int m_selectedOwnRow = -1;
    int m_selectedSavedRow = -1;
};
