// The confirmation of a region capture and the presentation of the capture panel after it.
#include "CaptureManager.h"

#include "CaptureConfirmation.h"
#include "CaptureQml.h"
#include "Clock.h"
#include "MotionPreference.h"
#include "TransparentWindows.h"

#include <QQuickWindow>
#include <QScreen>

void CaptureManager::setCanShowConfirmation(std::optional<bool> canShow)
{
    m_canShowConfirmation = canShow;
}

QQuickWindow *CaptureManager::confirmationWindow() const
{
    return qobject_cast<QQuickWindow *>(m_confirmationWindow.data());
}

void CaptureManager::playCaptureConfirmation(const QImage &image, QScreen *screen, const QRectF &selection)
{
    const bool canShow = m_canShowConfirmation.value_or(TransparentWindows::available());
    if (!CaptureConfirmation::shouldAnimate(screen, MotionPreference::shared()->reduceMotion(), canShow,
                                            selection.size())) {
        presentCaptureFlow();
        return;
    }
    if (m_confirmationWindow)
        dismissConfirmationWindow(confirmationWindow());
    QQuickWindow *window = CaptureQml::createWindow(
        qmlEngine(), "CaptureConfirmationWindow",
        {{QStringLiteral("screenshot"), image},
         {QStringLiteral("selection"), selection},
         {QStringLiteral("droplets"), CaptureConfirmation::dropletsForView(selection)}});
    if (!window) {
        presentCaptureFlow();
        return;
    }
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
    m_confirmationWindow = window;
    window->show();
    // The window hides itself once the last droplet has fallen, also when this manager has
    // gone meanwhile.
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    QMetaObject::invokeMethod(window, "play");

    presentAfterConfirmation(QPointer<CaptureManager>(this), m_captureAttemptID);
}

QCoro::Task<> CaptureManager::presentAfterConfirmation(QPointer<CaptureManager> self, QUuid attempt)
{
    const std::chrono::milliseconds delay(CaptureConfirmation::presentationDelayMs);
    QCoro::Task<bool> waiting = self->m_clock->sleep(delay);
    co_await std::move(waiting);
    // Closed or replaced meanwhile: the flow stays closed.
    if (!self || self->m_captureAttemptID != attempt || self->m_state != CaptureState::choosing)
        co_return;
    self->presentCaptureFlow();
}

void CaptureManager::dismissConfirmationWindow(QQuickWindow *window)
{
    if (!window)
        return;
    window->hide(); // and so deleted
    if (m_confirmationWindow == window)
        m_confirmationWindow = nullptr;
}
