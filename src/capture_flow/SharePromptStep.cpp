#include "SharePromptStep.h"

#include "CaptureManagerBinding.h"
#include "Clock.h"

#include <chrono>

SharePromptStep::SharePromptStep(QObject *parent)
    : SharePromptStep(*Clock::system(), parent)
{
}

SharePromptStep::SharePromptStep(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

void SharePromptStep::setCaptureManager(CaptureManager *manager)
{
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (manager)
        connect(manager, &CaptureManager::payloadChanged, this, &SharePromptStep::savedChanged);
    Q_EMIT captureManagerChanged();
    Q_EMIT savedChanged();
}

bool SharePromptStep::hasLink() const
{
    return m_manager && m_manager->state() == CaptureManager::CaptureState::saved && m_manager->saved().shareURL;
}

QUrl SharePromptStep::shareURL() const
{
    return hasLink() ? *m_manager->saved().shareURL : QUrl();
}

QString SharePromptStep::savedName() const
{
    return m_manager ? m_manager->saved().name : QString();
}

QString SharePromptStep::subtitle() const
{
    return hasLink() ? QStringLiteral("Your reference is saved. Share it with a link.")
                     : QStringLiteral("Saved privately to your Vorla account.");
}

QString SharePromptStep::copyText() const
{
    return m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy link");
}

QString SharePromptStep::copySymbol() const
{
    return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

void SharePromptStep::copyLink()
{
    if (m_manager && m_manager->copyShareLink())
        showCopied();
}

void SharePromptStep::showCopied()
{
    setCopied(true);
    resetCopied(QPointer<SharePromptStep>(this), m_clock);
}

QCoro::Task<> SharePromptStep::resetCopied(QPointer<SharePromptStep> self, Clock *clock)
{
    const std::chrono::milliseconds duration(copiedDurationMs);
    const bool elapsed = co_await clock->sleep(duration);
    if (elapsed && self)
        self->setCopied(false);
}

void SharePromptStep::done()
{
    if (m_manager)
        m_manager->openSavedInLibrary();
}

void SharePromptStep::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged();
}
