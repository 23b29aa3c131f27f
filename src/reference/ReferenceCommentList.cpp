#include "ReferenceCommentList.h"

ReferenceCommentList::ReferenceCommentList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ReferenceCommentList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_comments.size());
}

QVariant ReferenceCommentList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_comments.size())
        return {};
    const ReferenceComment &comment = m_comments.at(index.row());
    const ReferencePerson author = comment.author.value_or(ReferencePerson{});
    switch (role) {
    case IdRole:
        return comment.id;
    case UserIdRole:
        return comment.userID;
    case BodyRole:
        return comment.body;
    case CreatedAtRole:
        return comment.createdAt;
    case AuthorLabelRole:
        return author.displayLabel();
    case AuthorUsernameRole:
        return author.usernameText();
    case AuthorAvatarRole:
        return author.avatarURLValue();
    case TimestampMsRole:
        return comment.timestampMs ? QVariant(*comment.timestampMs) : QVariant();
    case EndTimestampMsRole:
        return comment.endTimestampMs ? QVariant(*comment.endTimestampMs) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferenceCommentList::roleNames() const
{
    return {{IdRole, "commentID"},           {UserIdRole, "userID"},
            {BodyRole, "body"},              {CreatedAtRole, "createdAt"},
            {AuthorLabelRole, "authorLabel"}, {AuthorUsernameRole, "authorUsername"},
            {AuthorAvatarRole, "authorAvatarURL"}, {TimestampMsRole, "timestampMs"},
            {EndTimestampMsRole, "endTimestampMs"}};
}

int ReferenceCommentList::indexOf(const QUuid &id) const
{
    for (int row = 0; row < m_comments.size(); ++row) {
        if (m_comments.at(row).id == id)
            return row;
    }
    return -1;
}

void ReferenceCommentList::setComments(const QList<ReferenceComment> &comments)
{
    if (comments == m_comments)
        return;
    const bool countChanges = comments.size() != m_comments.size();
    beginResetModel();
    m_comments = comments;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    Q_EMIT commentsChanged();
}

void ReferenceCommentList::append(const ReferenceComment &comment)
{
    insert(int(m_comments.size()), comment);
}

void ReferenceCommentList::insert(int row, const ReferenceComment &comment)
{
    row = std::clamp(row, 0, int(m_comments.size()));
    beginInsertRows({}, row, row);
    m_comments.insert(row, comment);
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT commentsChanged();
}

std::optional<std::pair<int, ReferenceComment>> ReferenceCommentList::remove(const QUuid &id)
{
    const int row = indexOf(id);
    if (row < 0)
        return std::nullopt;
    beginRemoveRows({}, row, row);
    ReferenceComment removed = m_comments.takeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
    Q_EMIT commentsChanged();
    return std::make_pair(row, removed);
}

void ReferenceCommentList::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void ReferenceCommentList::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
