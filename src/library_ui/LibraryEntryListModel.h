#pragma once

#include "LibraryEntry.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

// A derived list of the library pane for its grid or list: one row per entry, read by the
// delegates as `entry` (libraryEntry), `entryID`, `isOwned`, `sample` and `savedSample`.
class LibraryEntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LibraryContentModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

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

Q_SIGNALS:
    void countChanged();

private:
    QList<LibraryEntry> m_entries;
};
