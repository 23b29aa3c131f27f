#include "CopyHexController.h"

#include "Clock.h"
#include "Pasteboard.h"

CopyHexController::CopyHexController(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

CopyHexController::~CopyHexController()
{
    m_life.cancel();
}

void CopyHexController::copy(const QString &hex)
{
    Pasteboard::shared()->copyText(hex.toUpper());
    setCopiedHex(hex);
    clearLater(this, m_clock, m_life, hex);
}

QCoro::Task<> CopyHexController::clearLater(QPointer<CopyHexController> self, Clock *clock, CancelToken life, QString hex)
{
    const std::chrono::milliseconds wait(feedbackMs);
    QCoro::Task<bool> sleeping = clock->sleep(wait, life);
    const bool waited = co_await std::move(sleeping);
    if (waited && self && self->m_copiedHex == hex)
        self->setCopiedHex(QString());
}

void CopyHexController::setCopiedHex(const QString &hex)
{
    if (m_copiedHex == hex)
        return;
    m_copiedHex = hex;
    Q_EMIT copiedHexChanged();
}
