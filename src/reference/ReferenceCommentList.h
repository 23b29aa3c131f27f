#pragma once

#include "ReferenceComment.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

#include <optional>

// A design's discussion, oldest first. Appends and removals are made in place, so a view
// keeps its other rows (and its scroll position) as they are.
class ReferenceCommentList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A reference page's store holds its comments")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The first load has answered (also with an error).
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    // The line the list shows for a failed load or change; empty without one.
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        UserIdRole,
        BodyRole,
        CreatedAtRole,
        AuthorLabelRole,
        AuthorUsernameRole,
        AuthorAvatarRole,
        TimestampMsRole,
        EndTimestampMsRole,
    };
    Q_ENUM(Role)

    explicit ReferenceCommentList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_comments.size()); }
    const QList<ReferenceComment> &comments() const { return m_comments; }
    int indexOf(const QUuid &id) const;

    // Replaces the list; nothing happens when it is unchanged.
    void setComments(const QList<ReferenceComment> &comments);
    void append(const ReferenceComment &comment);
    void insert(int row, const ReferenceComment &comment);
    // The removed comment and its row; none when no comment has that id.
    std::optional<std::pair<int, ReferenceComment>> remove(const QUuid &id);

    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded);
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    void setError(const std::optional<QString> &error);

Q_SIGNALS:
    void countChanged();
    void loadedChanged();
    void errorChanged();
    void commentsChanged();

private:
    QList<ReferenceComment> m_comments;
    bool m_loaded = false;
    std::optional<QString> m_error;
};
