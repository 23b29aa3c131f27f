// The reference page's discussion: posting and deleting comments.

#include "ReferenceStore.h"

#include "TextMetrics.h"

std::optional<QUuid> ReferenceStore::signedInUser() const
{
    return ReferenceService::signedInUser(m_services.client);
}

QCoro::Task<bool> ReferenceStore::postComment(QString text, bool attachMoment)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QString body = TextMetrics::leftGraphemes(trimmed, commentLimit);
    std::optional<qint64> moment;
    std::optional<QString> version;
    if (attachMoment) {
        moment = qint64(std::max(0.0, m_playback->timeMs()));
        version = m_entry.motionVersion;
    }
    const Self self(this);
    if (!m_services.client) {
        m_comments->setError(postCommentErrorMessage);
        co_return false;
    }
    QCoro::Task<ReferenceService::Result<ReferenceComment>> post
        = ReferenceService::postComment(m_services.client, m_entry.id, body, moment, version, m_life);
    const ReferenceService::Result<ReferenceComment> posted = co_await std::move(post);
    if (!self)
        co_return posted.has_value();
    if (!posted) {
        m_comments->setError(postCommentErrorMessage);
        co_return false;
    }
    m_comments->append(*posted);
    m_comments->setError(std::nullopt);
    co_return true;
}

QCoro::Task<> ReferenceStore::deleteComment(QUuid id)
{
    if (!m_services.client)
        co_return;
    const Self self(this);
    const QList<ReferenceComment> before = m_comments->comments();
    while (m_comments->remove(id)) {
    }
    QCoro::Task<ReferenceService::Result<void>> remove = ReferenceService::deleteComment(m_services.client, id, m_life);
    const ReferenceService::Result<void> removed = co_await std::move(remove);
    if (self && !removed)
        m_comments->setComments(before);
}

void ReferenceStore::startDeleteComment(const QUuid &id)
{
    deleteComment(id); // runs on by itself
}
