#include "DiscussionComposer.h"

#include "Analytics.h"
#include "PlaybackTime.h"
#include "ReferenceStore.h"

DiscussionComposer::DiscussionComposer(QObject *parent)
    : QObject(parent)
{
}

void DiscussionComposer::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        m_store->playback()->disconnect(this);
    m_store = store;
    if (store)
        connect(store->playback(), &ReferencePlayback::timeMsChanged, this, [this] {
            if (m_attachMoment)
                Q_EMIT momentLabelChanged();
        });
    Q_EMIT storeChanged();
    Q_EMIT momentLabelChanged();
}

void DiscussionComposer::setText(const QString &text)
{
    if (m_text == text)
        return;
    const bool could = canPost();
    m_text = text;
    Q_EMIT textChanged();
    if (could != canPost())
        Q_EMIT canPostChanged();
}

void DiscussionComposer::setAttachMoment(bool attach)
{
    if (m_attachMoment == attach)
        return;
    m_attachMoment = attach;
    Q_EMIT attachMomentChanged();
    Q_EMIT momentLabelChanged();
}

void DiscussionComposer::setIsPosting(bool posting)
{
    if (m_isPosting == posting)
        return;
    m_isPosting = posting;
    Q_EMIT isPostingChanged();
    Q_EMIT canPostChanged();
}

bool DiscussionComposer::canPost() const
{
    return !m_isPosting && !m_text.trimmed().isEmpty();
}

bool DiscussionComposer::offersMoment() const
{
    return m_store && m_store->isMotion();
}

QString DiscussionComposer::momentLabel() const
{
    if (!m_attachMoment || !m_store)
        return QStringLiteral("Attach a moment");
    return QStringLiteral("At ") + formatPlaybackTime(m_store->playback()->timeMs());
}

QCoro::Task<bool> DiscussionComposer::post()
{
    if (!m_store || !canPost())
        co_return false;
    const QPointer<DiscussionComposer> self(this);
    setIsPosting(true);
    QCoro::Task<bool> posting = m_store->postComment(m_text, m_attachMoment);
    const bool posted = co_await std::move(posting);
    if (!self)
        co_return posted;
    if (posted) {
        setText(QString());
        setAttachMoment(false);
        Analytics::track(AnalyticsEvent::commentPosted, {{QStringLiteral("surface"), QStringLiteral("reference_detail")}});
    }
    setIsPosting(false);
    co_return posted;
}

void DiscussionComposer::startPost()
{
    post(); // runs on by itself
}
