#include "BackendReadiness.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>

BackendReadiness &BackendReadiness::shared()
{
    static BackendReadiness *const readiness = [] {
        auto *made = new BackendReadiness;
        if (QCoreApplication *app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *readiness;
}

void BackendReadiness::expect()
{
    m_ready = false;
}

void BackendReadiness::markReady()
{
    if (m_ready)
        return;
    m_ready = true;
    Q_EMIT becameReady();
}

QCoro::Task<> BackendReadiness::ready()
{
    if (m_ready)
        co_return;
    co_await qCoro(this, &BackendReadiness::becameReady);
}
