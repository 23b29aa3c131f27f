// Region capture: the start, the frozen screens under one overlay panel each, the failure
// alert and the crop of the selection.
#include "CaptureManager.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "CaptureCrop.h"
#include "CaptureFlowPlacement.h"
#include "CaptureLog.h"
#include "CaptureOverlayPanel.h"
#include "DisplayFreezer.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QTimer>

#include <memory>

void CaptureManager::startCapture(const QString &surface)
{
    if (!hasReadySession()) {
        qCInfo(lcCapture, "A capture needs a signed-in account: the sign-in comes forward.");
        showSignIn();
        return;
    }
    if (!makeRoomForCapture())
        return;
    Analytics::track(AnalyticsEvent::captureStarted, {{QStringLiteral("surface"), surface}});
    setUploadVia(QStringLiteral("macos_screenshot"));
    // Nothing can be requested here: a refused check stays refused. (The desktop portal asks
    // the user itself once the screens are frozen.)
    if (!captureAccess().preflight()) {
        reportCaptureFailure(CaptureFailure::unavailable);
        return;
    }
    prepareNewUpload(std::nullopt, std::nullopt);
    setState(CaptureState::selecting);
    // The screens are frozen once this call has returned; closing or restarting the flow
    // meanwhile replaces the attempt, and the late capture is dropped.
    renewCaptureAttempt();
    const QUuid attempt = m_captureAttemptID;
    const QPointer<CaptureManager> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, attempt] {
            if (self)
                runCapture(self, attempt); // runs on by itself
        },
        Qt::QueuedConnection);
}

bool CaptureManager::makeRoomForCapture()
{
    const QList<QWindow *> overlays = overlayWindows();
    if (std::any_of(overlays.cbegin(), overlays.cend(), [](const QWindow *w) { return w->isVisible(); })) {
        qCInfo(lcCapture, "A capture is under way: its panels come forward.");
        for (QWindow *overlay : overlays)
            overlay->raise();
        return false;
    }
    if (!overlays.isEmpty()) {
        // Panels that left the screen without ending their capture hold nothing any more.
        qCWarning(lcCapture, "The last capture's panels were no longer on screen; that capture is closed.");
        closeFlow();
    } else if (m_state == CaptureState::selecting) {
        qCInfo(lcCapture, "A capture is starting already: the screens are about to freeze.");
        return false;
    }
    // A saved upload is finished: its last step gives way to the new capture.
    if (m_state == CaptureState::saved && m_batchQueue.isEmpty() && !m_isSavingCapture)
        closeFlow();
    if (m_state == CaptureState::idle)
        return true;
    qCWarning(lcCapture, "No capture started: an upload is still open (step \"%s\").", qUtf8Printable(stateName()));
    QCoro::Task<> alert = showUploadStillOpen(QPointer<CaptureManager>(this));
    Q_UNUSED(alert) // the answer is handled inside
    return false;
}

QCoro::Task<> CaptureManager::showUploadStillOpen(QPointer<CaptureManager> self)
{
    AlertPresenter::Alert alert;
    alert.title = QStringLiteral("Finish your upload first");
    alert.message = QStringLiteral("An upload is still open. Save it or discard it, then capture again.");
    alert.buttons = {{QStringLiteral("Show Upload"), AlertPresenter::Default},
                     {QStringLiteral("Cancel"), AlertPresenter::Cancel}};
    self->showAlertWindow();
    QCoro::Task<int> asking = self->m_alerts->ask(alert);
    const int choice = co_await asking;
    if (self && choice == 0)
        self->presentCaptureFlow();
}

QCoro::Task<> CaptureManager::runCapture(QPointer<CaptureManager> self, QUuid attempt)
{
    const auto current = [self, attempt] {
        return self && self->m_captureAttemptID == attempt && self->m_state == CaptureState::selecting;
    };
    if (!current())
        co_return;
    if (!self->m_displayFreezer)
        self->m_displayFreezer = DisplayFreezer::forSession(self->captureAccess());
    // The display server answers at once; the desktop portal once it has the picture.
    QCoro::Task<DisplayFreeze> freezing = self->m_displayFreezer->freezeWhenReady();
    const DisplayFreeze frozen = co_await std::move(freezing);
    if (!current())
        co_return;
    if (!frozen.displays) {
        self->setState(CaptureState::idle);
        const DisplayFreezeError error = frozen.displays.error();
        if (error == DisplayFreezeError::Refused)
            self->reportCaptureFailure(CaptureFailure::refused);
        else if (error == DisplayFreezeError::Unavailable || !self->captureAccess().preflight())
            self->reportCaptureFailure(CaptureFailure::unavailable);
        else
            self->reportCaptureFailure(CaptureFailure::failed);
        co_return;
    }
    if (frozen.displays->isEmpty()) {
        self->setState(CaptureState::idle);
        self->reportCaptureFailure(CaptureFailure::failed);
        co_return;
    }
    if (!self->overlayWindows().isEmpty())
        co_return;
    self->showOverlays(*frozen.displays);
}

void CaptureManager::prepareOverlays()
{
    if (!m_displayFreezer)
        m_displayFreezer = DisplayFreezer::forSession(captureAccess());
    m_displayFreezer->prepare();
    QQmlComponent *view = overlayView();
    if (!view || view->isError())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const bool kept = std::any_of(m_keptPanels.cbegin(), m_keptPanels.cend(),
                                      [screen](const QPointer<CaptureOverlayPanel> &p) { return p && p->screen() == screen; });
        if (kept)
            continue;
        auto *panel = new CaptureOverlayPanel(FrozenDisplay{screen, QImage()});
        panel->create();
        m_keptPanels.append(panel);
        // Where it can be done out of sight, the first frame is drawn now rather than after the
        // shortcut; elsewhere the first capture makes it.
        panel->prepareFirstFrame(*view);
    }
}

CaptureOverlayPanel *CaptureManager::overlayPanelFor(const FrozenDisplay &display,
                                                     const QList<CaptureOverlayPanel *> &taken)
{
    m_keptPanels.removeAll(nullptr);
    const QList<QWindow *> inUse = overlayWindows();
    CaptureOverlayPanel *spare = nullptr;
    for (const QPointer<CaptureOverlayPanel> &panel : std::as_const(m_keptPanels)) {
        // A panel drawing its first frame out of sight stops that for a capture.
        if (taken.contains(panel.data()) || inUse.contains(panel.data()) || (panel->isVisible() && !panel->isPreparing()))
            continue;
        // One made for this screen has its window there already.
        if (panel->screen() == display.screen) {
            spare = panel;
            break;
        }
        if (!spare)
            spare = panel;
    }
    if (!spare) {
        spare = new CaptureOverlayPanel(display);
        m_keptPanels.append(spare);
        return spare;
    }
    spare->setDisplay(display);
    return spare;
}

void CaptureManager::showOverlays(const QList<FrozenDisplay> &displays)
{
    QQmlComponent *view = overlayView();
    QList<CaptureOverlayPanel *> panels;
    for (const FrozenDisplay &display : displays) {
        CaptureOverlayPanel *panel = view ? overlayPanelFor(display, panels) : nullptr;
        if (!panel || !panel->setView(*view, {{QStringLiteral("manager"), QVariant::fromValue(this)}})) {
            if (panel)
                panel->retire();
            for (CaptureOverlayPanel *shown : std::as_const(panels))
                shown->retire();
            setState(CaptureState::idle);
            reportCaptureFailure(CaptureFailure::failed);
            return;
        }
        panels.append(panel);
    }
    if (panels.isEmpty())
        return;
    setOverlayWindows(QList<QWindow *>(panels.cbegin(), panels.cend()));
    QScreen *underMouse = CaptureFlowPlacement::screenUnderMouse();
    const auto under = std::find_if(panels.cbegin(), panels.cend(),
                                    [underMouse](const CaptureOverlayPanel *p) { return p->screen() == underMouse; });
    CaptureOverlayPanel *key = under != panels.cend() ? *under : panels.first();
    QList<QPointer<CaptureOverlayPanel>> others;
    for (CaptureOverlayPanel *panel : std::as_const(panels)) {
        if (panel != key)
            others.append(panel);
    }
    if (others.isEmpty()) {
        key->present(true);
        return;
    }
    // Making a screen's first frame holds the interface until it is drawn: the other screens
    // wait for the key panel's frame (or, should it never draw, a moment).
    auto pending = std::make_shared<bool>(true);
    const auto presentOthers = [this, others, pending] {
        if (!std::exchange(*pending, false))
            return;
        const QList<QWindow *> current = overlayWindows();
        for (const QPointer<CaptureOverlayPanel> &panel : others) {
            if (panel && panel->view() && current.contains(panel.data()))
                panel->present(false);
        }
    };
    // A frame may be drawn while the panel is shown.
    connect(key, &QQuickWindow::frameSwapped, this, presentOthers, Qt::SingleShotConnection);
    QTimer::singleShot(otherOverlaysLatest, this, presentOthers);
    key->present(true);
}

void CaptureManager::reportCaptureFailure(CaptureFailure failure)
{
    showCaptureFailure(QPointer<CaptureManager>(this), failure); // the answer is handled inside
}

QCoro::Task<> CaptureManager::showCaptureFailure(QPointer<CaptureManager> self, CaptureFailure failure)
{
    Analytics::track(AnalyticsEvent::captureFailed,
                     {{QStringLiteral("permission_denied"), failure != CaptureFailure::failed},
                      {QStringLiteral("error_code"), 0}});
    AlertPresenter::Alert alert;
    switch (failure) {
    case CaptureFailure::refused:
        alert.title = QStringLiteral("Screen capture needs permission");
        alert.message = CaptureAccess::portalRefusalMessage();
        break;
    case CaptureFailure::unavailable:
        alert.title = QStringLiteral("Couldn’t capture your screen");
        alert.message = CaptureAccess::waylandRefusalMessage();
        break;
    case CaptureFailure::failed:
        alert.title = QStringLiteral("Couldn’t capture your screen");
        alert.message = QStringLiteral("Try Capture again. You can also upload a screenshot from your computer.");
        break;
    }
    alert.buttons = {{QStringLiteral("Upload an Image"), AlertPresenter::Default},
                     {QStringLiteral("Cancel"), AlertPresenter::Cancel}};
    self->showAlertWindow();
    QCoro::Task<int> asking = self->m_alerts->ask(alert);
    const int choice = co_await std::move(asking);
    if (self && choice == 0)
        self->importImage(QStringLiteral("unknown"));
}

bool CaptureManager::isLargeEnoughSelection(qreal width, qreal height) const
{
    return CaptureCrop::isLargeEnough(QSizeF(width, height));
}

void CaptureManager::captureSelection(const QImage &frozenImage, const QRectF &selection, const QRectF &bounds)
{
    // A late release on a panel that is already going away changes nothing.
    if (m_state != CaptureState::selecting)
        return;
    setCaptureRect(selection);
    closeOverlays();
    const QImage screenshot = CaptureCrop::crop(frozenImage, selection, bounds.size());
    if (screenshot.isNull()) {
        setState(CaptureState::idle);
        return;
    }
    if (m_uploadType == UploadType::portfolio)
        setUploadType(UploadType::inspiration);
    setState(CaptureState::choosing, screenshot);
    setUploadVia(QStringLiteral("macos_screenshot"));
    Analytics::track(AnalyticsEvent::uploadFlowStarted,
                     {{QStringLiteral("media"), QStringLiteral("image")}, {QStringLiteral("via"), m_uploadVia}});
    QScreen *screen = CaptureFlowPlacement::screenUnderMouse();
    playCaptureConfirmation(screenshot, screen ? screen : QGuiApplication::primaryScreen(), selection);
}
