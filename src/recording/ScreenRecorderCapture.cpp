// The screen side of the recorder: a display, a window or an area of a display, captured by
// a ScreenCaptureBackend into a QuickTime movie. On Wayland the portal's chooser picks the
// display or window (ScreenRecorderScreenCast.cpp).
#include "ScreenRecorder.h"

#include "Analytics.h"
#include "AreaSelectionGeometry.h"
#include "CaptureSizing.h"
#include "DisplayFreezer.h"
#include "RecorderPanels.h"
#include "ScreenCaptureBackend.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

void ScreenRecorder::chooseDisplay()
{
    setMode(QStringLiteral("display"));
    if (!ensureScreenPermission())
        return;
    if (recordsThroughPortal()) {
        askForScreenCast(CaptureTarget::Kind::display, std::nullopt, nullptr);
        return;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        if (QScreen *primary = QGuiApplication::primaryScreen())
            recordDisplay(primary);
        return;
    }
    m_pickerKind = PickerKind::display;
    m_pickerScreens.clear();
    for (QScreen *screen : screens)
        m_pickerScreens.append(screen);
    m_pickerWindows.clear();
    Q_EMIT pickerItemsChanged();
    if (m_panels)
        m_panels->showPicker(QStringLiteral("Choose a display to record"));
}

void ScreenRecorder::chooseWindow()
{
    setMode(QStringLiteral("window"));
    if (!ensureScreenPermission())
        return;
    if (recordsThroughPortal()) {
        askForScreenCast(CaptureTarget::Kind::window, std::nullopt, nullptr);
        return;
    }
    m_pickerKind = PickerKind::window;
    m_pickerScreens.clear();
    m_pickerWindows = m_services.windows ? m_services.windows() : QList<CaptureWindow>();
    Q_EMIT pickerItemsChanged();
    if (m_panels)
        m_panels->showPicker(QStringLiteral("Choose a window to record"));
}

void ScreenRecorder::chooseArea()
{
    setMode(QStringLiteral("area"));
    if (!ensureScreenPermission())
        return;
    if (m_panels)
        m_panels->hideBar();
    beginAreaSelection();
}

QVariantList ScreenRecorder::pickerItems() const
{
    QVariantList items;
    for (const QPointer<QScreen> &screen : m_pickerScreens) {
        if (!screen)
            continue;
        const QSize size = screen->geometry().size();
        items.append(QVariantMap{{QStringLiteral("title"), screen->name()},
                                 {QStringLiteral("detail"), QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())}});
    }
    for (const CaptureWindow &window : m_pickerWindows) {
        const QString title = window.title.isEmpty() ? QStringLiteral("Untitled window") : window.title;
        items.append(QVariantMap{
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), QStringLiteral("%1 × %2").arg(window.size.width()).arg(window.size.height())}});
    }
    return items;
}

void ScreenRecorder::closePicker()
{
    m_pickerKind = PickerKind::none;
    m_pickerScreens.clear();
    m_pickerWindows.clear();
    if (m_panels)
        m_panels->closePicker();
}

void ScreenRecorder::pickerDismissed()
{
    if (m_pickerKind == PickerKind::none)
        return;
    closePicker();
    track(AnalyticsEvent::screenRecordingCancelled, {{QStringLiteral("stage"), QStringLiteral("picker")}});
}

void ScreenRecorder::pickerChose(int index)
{
    const PickerKind kind = m_pickerKind;
    const QList<QPointer<QScreen>> screens = m_pickerScreens;
    const QList<CaptureWindow> windows = m_pickerWindows;
    closePicker();
    if (m_phase.kind != RecorderPhase::Kind::Choosing)
        return;
    if (kind == PickerKind::display && index >= 0 && index < screens.size() && screens[index]) {
        recordDisplay(screens[index]);
    } else if (kind == PickerKind::window && index >= 0 && index < windows.size()) {
        const CaptureWindow window = windows[index];
        const CaptureTarget target = CaptureTarget::ofWindow(window.id, CaptureSizing::pixelSize(window.size, 1.0));
        startCountdown([this, target] { startCapture(target); });
    }
}

void ScreenRecorder::beginAreaSelection()
{
    if (!m_panels)
        return;
    std::unique_ptr<DisplayFreezer> freezer =
        m_services.makeFreezer ? m_services.makeFreezer() : DisplayFreezer::forSession(screenAccess());
    freezeForArea(++m_areaAttempt, std::move(freezer)); // runs on by itself
}

QCoro::Task<> ScreenRecorder::freezeForArea(quint64 attempt, std::unique_ptr<DisplayFreezer> freezer)
{
    const QPointer<ScreenRecorder> self(this);
    // The display server answers at once; the desktop portal once it has the picture.
    QCoro::Task<DisplayFreeze> freezing = freezer->freezeWhenReady();
    const DisplayFreeze frozen = co_await std::move(freezing);
    if (!self || m_areaAttempt != attempt || m_phase.kind != RecorderPhase::Kind::Choosing || !m_panels)
        co_return;
    // Without a picture the overlays dim the live screens.
    m_panels->showAreaOverlays(frozen.displays ? *frozen.displays : QList<FrozenDisplay>());
}

void ScreenRecorder::areaSelected(QRectF selection, QScreen *screen)
{
    ++m_areaAttempt;
    const bool portal = recordsThroughPortal();
    if (m_panels) {
        m_panels->closeAreaOverlays();
        // A Wayland compositor places windows itself: an outline would not stay round the area.
        if (!portal)
            m_panels->showOutline(selection.toAlignedRect());
        m_panels->raiseBar();
        m_panels->moveBarClearOf(AreaSelectionGeometry::outlineFrame(selection).toAlignedRect());
    }
    if (!screen)
        return;
    if (portal)
        askForScreenCast(CaptureTarget::Kind::area, selection, screen);
    else
        recordDisplay(screen, AreaSelectionGeometry::sourceRect(selection, screen->geometry()));
}

void ScreenRecorder::areaSelectedOn(QRectF selection, QRect screenGeometry)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.cbegin(), screens.cend(),
                                    [&screenGeometry](QScreen *s) { return s->geometry() == screenGeometry; });
    QScreen *screen = found != screens.cend() ? *found : QGuiApplication::screenAt(selection.center().toPoint());
    areaSelected(selection, screen);
}

void ScreenRecorder::cancelAreaSelection()
{
    ++m_areaAttempt;
    if (!m_panels)
        return;
    m_panels->closeAreaOverlays();
    m_panels->raiseBar();
}

void ScreenRecorder::recordDisplay(QScreen *screen, std::optional<QRectF> area)
{
    if (!screen || m_phase.kind != RecorderPhase::Kind::Choosing)
        return;
    const QRect geometry = screen->geometry();
    const qreal scale = screen->devicePixelRatio();
    const QRectF points = area.value_or(QRectF(QPointF(0, 0), geometry.size()));
    const CaptureTarget target = CaptureTarget::region(area ? CaptureTarget::Kind::area : CaptureTarget::Kind::display,
                                                       CaptureSizing::rootPixels(points, geometry, scale),
                                                       CaptureSizing::pixelSize(points.size(), scale));
    startCountdown([this, target] { startCapture(target); });
}

void ScreenRecorder::startCapture(const CaptureTarget &target)
{
    dropCapture();
    const QString path = makeOutputPath();
    if (path.isEmpty()) {
        failStart(noOutputFileError());
        return;
    }
    m_capture = m_services.makeCapture();
    ScreenCaptureBackend *capture = m_capture.get();
    connect(capture, &ScreenCaptureBackend::started, this, [this, path] {
        m_outputPath = path;
        markStarted();
    });
    connect(capture, &ScreenCaptureBackend::ended, this, &ScreenRecorder::captureEnded);
    m_outputPath = path;
    capture->start(target, path);
}

void ScreenRecorder::captureEnded(const CaptureExit &exit)
{
    if (m_phase.kind != RecorderPhase::Kind::Recording && m_phase.kind != RecorderPhase::Kind::Saving) {
        // It never got going.
        failStart({QString::fromLatin1(CaptureError::captureDomain), CaptureError::captureProgramFailed, exit.reason});
        return;
    }
    // The recorded window went away, or the capture broke off: as if the user had stopped.
    if (m_phase.kind == RecorderPhase::Kind::Recording)
        stop();
    const QString path = m_outputPath;
    const QFileInfo file(path);
    if (m_discarding || (!path.isEmpty() && file.exists() && file.size() > 0)) {
        finish(path);
        return;
    }
    const QString reason = exit.reason.isEmpty() ? QStringLiteral("The recording didn’t finish writing its movie.")
                                                 : exit.reason;
    failStart({QString::fromLatin1(CaptureError::captureDomain), CaptureError::captureProgramFailed, reason});
}
