#include "ReferenceNoteList.h"

ReferenceNoteList::ReferenceNoteList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ReferenceNoteList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant ReferenceNoteList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_notes.size())
        return {};
    const ReferenceNote &note = m_notes.at(index.row());
    switch (role) {
    case IdRole:
        return note.id;
    case BodyRole:
        return note.body;
    case NumberRole:
        return index.row() + 1;
    case IsPinnedRole:
        return note.isPinned();
    case XRole:
        return note.x ? QVariant(*note.x) : QVariant();
    case YRole:
        return note.y ? QVariant(*note.y) : QVariant();
    case TimestampMsRole:
        return note.timestampMs ? QVariant(*note.timestampMs) : QVariant();
    case CreatedAtRole:
        return note.createdAt;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferenceNoteList::roleNames() const
{
    return {{IdRole, "noteID"},   {BodyRole, "body"},         {NumberRole, "number"},
            {IsPinnedRole, "isPinned"}, {XRole, "x"},          {YRole, "y"},
            {TimestampMsRole, "timestampMs"}, {CreatedAtRole, "createdAt"}};
}

int ReferenceNoteList::indexOf(const QUuid &id) const
{
    for (int row = 0; row < m_notes.size(); ++row) {
        if (m_notes.at(row).id == id)
            return row;
    }
    return -1;
}

std::optional<ReferenceNote> ReferenceNoteList::note(const QUuid &id) const
{
    const int row = indexOf(id);
    if (row < 0)
        return std::nullopt;
    return m_notes.at(row);
}

void ReferenceNoteList::setNotes(const QList<ReferenceNote> &notes)
{
    if (notes == m_notes)
        return;
    const bool countChanges = notes.size() != m_notes.size();
    beginResetModel();
    m_notes = notes;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    Q_EMIT notesChanged();
}

void ReferenceNoteList::append(const ReferenceNote &note)
{
    insert(int(m_notes.size()), note);
}

void ReferenceNoteList::insert(int row, const ReferenceNote &note)
{
    row = std::clamp(row, 0, int(m_notes.size()));
    beginInsertRows({}, row, row);
    m_notes.insert(row, note);
    endInsertRows();
    // Every later note's number moved by one.
    if (row + 1 < m_notes.size())
        Q_EMIT dataChanged(index(row + 1), index(int(m_notes.size()) - 1), {NumberRole});
    Q_EMIT countChanged();
    Q_EMIT notesChanged();
}

void ReferenceNoteList::replace(const ReferenceNote &note)
{
    const int row = indexOf(note.id);
    if (row < 0 || m_notes.at(row) == note)
        return;
    m_notes[row] = note;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT notesChanged();
}

std::optional<std::pair<int, ReferenceNote>> ReferenceNoteList::remove(const QUuid &id)
{
    const int row = indexOf(id);
    if (row < 0)
        return std::nullopt;
    beginRemoveRows({}, row, row);
    ReferenceNote removed = m_notes.takeAt(row);
    endRemoveRows();
    if (row < m_notes.size())
        Q_EMIT dataChanged(index(row), index(int(m_notes.size()) - 1), {NumberRole});
    Q_EMIT countChanged();
    Q_EMIT notesChanged();
    return std::make_pair(row, removed);
}

void ReferenceNoteList::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void ReferenceNoteList::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
