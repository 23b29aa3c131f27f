#pragma once

#include "ReferenceNote.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

#include <optional>

// The user's annotations on one design, oldest first, as the page lists them; a note's number
// on the stage is its position here, from 1. Appends and removals are made in place, so a
// view keeps its other rows as they are.
class ReferenceNoteList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A reference page's store holds its notes")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The first load has answered (also with an error).
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    // The line the list shows for a failed load or change; empty without one.
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        BodyRole,
        NumberRole,
        IsPinnedRole,
        XRole,
        YRole,
        TimestampMsRole,
        CreatedAtRole,
    };
    Q_ENUM(Role)

    explicit ReferenceNoteList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_notes.size()); }
    const QList<ReferenceNote> &notes() const { return m_notes; }
    // -1 when no note has that id.
    int indexOf(const QUuid &id) const;
    std::optional<ReferenceNote> note(const QUuid &id) const;

    // Replaces the list; nothing happens when it is unchanged.
    void setNotes(const QList<ReferenceNote> &notes);
    void append(const ReferenceNote &note);
    void insert(int row, const ReferenceNote &note);
    void replace(const ReferenceNote &note);
    // The removed note and its row; none when no note has that id.
    std::optional<std::pair<int, ReferenceNote>> remove(const QUuid &id);

    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded);
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    void setError(const std::optional<QString> &error);

Q_SIGNALS:
    void countChanged();
    void loadedChanged();
    void errorChanged();
    // One signal for every edit, for C++ observers of the whole list.
    void notesChanged();

private:
    QList<ReferenceNote> m_notes;
    bool m_loaded = false;
    std::optional<QString> m_error;
};
