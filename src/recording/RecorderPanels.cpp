#include "RecorderPanels.h"

#include "AlertPresenter.h"
#include "CaptureFlowPlacement.h"
#include "CaptureOverlayPanel.h"
#include "CaptureQml.h"
#include "QmlEngineSetup.h"
#include "ScreenRecorder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

constexpr auto module = "Vorla.Recording";
constexpr int barBottomMargin = 28;
constexpr int previewMargin = 24;
constexpr int outlineMargin = 4;
constexpr int barGap = 12;

QRect usableArea(QScreen *screen)
{
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

RecorderPanels::RecorderPanels(ScreenRecorder *recorder, QQmlEngine *engine, AlertPresenter *alerts)
    : m_recorder(recorder)
    , m_engine(engine)
    , m_alerts(alerts)
{
}

RecorderPanels::~RecorderPanels()
{
    closeAll();
    close(m_alertWindow);
    delete m_overlayView;
}

QQmlEngine *RecorderPanels::engine()
{
    if (m_engine)
        return m_engine;
    if (!m_ownEngine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        QmlEngineSetup::configure(*m_ownEngine);
    }
    return m_ownEngine.get();
}

QQuickWindow *RecorderPanels::window(const char *typeName, const QVariantMap &properties)
{
    return CaptureQml::createWindow(engine(), typeName, properties, module);
}

void RecorderPanels::close(QPointer<QQuickWindow> &window)
{
    if (!window)
        return;
    window->hide();
    window->deleteLater();
    window = nullptr;
}

void RecorderPanels::showBar()
{
    if (!m_bar)
        m_bar = window("RecordingBarWindow", {{QStringLiteral("recorder"), QVariant::fromValue(m_recorder)}});
    if (!m_bar)
        return;
    QScreen *screen = CaptureFlowPlacement::screenUnderMouse();
    if (screen) {
        const QRect area = usableArea(screen);
        m_bar->setScreen(screen);
        m_bar->setPosition(area.center().x() + 1 - m_bar->width() / 2,
                           area.bottom() + 1 - barBottomMargin - m_bar->height());
    }
    raiseBar();
}

void RecorderPanels::hideBar()
{
    if (m_bar)
        m_bar->hide();
}

void RecorderPanels::raiseBar()
{
    if (!m_bar)
        return;
    m_bar->show();
    m_bar->raise();
}

void RecorderPanels::moveBarClearOf(const QRect &area)
{
    if (!m_bar || !m_bar->geometry().intersects(area))
        return;
    const QRect usable = usableArea(m_bar->screen());
    const int below = area.bottom() + 1 + barGap;
    const int above = area.top() - barGap - m_bar->height();
    if (below + m_bar->height() <= usable.bottom() + 1)
        m_bar->setY(below);
    else if (above >= usable.top())
        m_bar->setY(above);
}

void RecorderPanels::showAreaOverlays(const QList<FrozenDisplay> &frozen)
{
    closeAreaOverlays();
    if (!m_overlayView)
        m_overlayView = CaptureQml::component(engine(), "AreaSelectionView", nullptr, module);
    if (!m_overlayView)
        return;
    QList<FrozenDisplay> displays = frozen;
    if (displays.isEmpty()) {
        for (QScreen *screen : QGuiApplication::screens())
            displays.append(FrozenDisplay{screen, QImage()});
    }
    QScreen *pointerScreen = CaptureFlowPlacement::screenUnderMouse();
    for (const FrozenDisplay &display : displays) {
        auto *panel = new CaptureOverlayPanel(display);
        const QVariantMap properties{{QStringLiteral("recorder"), QVariant::fromValue(m_recorder)},
                                     {QStringLiteral("screenGeometry"),
                                      display.screen ? display.screen->geometry() : QRect()}};
        if (!panel->setView(*m_overlayView, properties)) {
            delete panel;
            continue;
        }
        m_overlays.append(panel);
        panel->present(display.screen == pointerScreen);
    }
}

void RecorderPanels::closeAreaOverlays()
{
    for (const QPointer<CaptureOverlayPanel> &panel : std::as_const(m_overlays)) {
        if (panel) {
            panel->hide();
            panel->deleteLater();
        }
    }
    m_overlays.clear();
}

QList<CaptureOverlayPanel *> RecorderPanels::areaOverlays() const
{
    QList<CaptureOverlayPanel *> panels;
    for (const QPointer<CaptureOverlayPanel> &panel : m_overlays) {
        if (panel)
            panels.append(panel);
    }
    return panels;
}

void RecorderPanels::showOutline(const QRect &area)
{
    close(m_outline);
    const QRect frame = area.adjusted(-outlineMargin, -outlineMargin, outlineMargin, outlineMargin);
    m_outline = window("AreaOutlineWindow", {});
    if (!m_outline)
        return;
    m_outline->setGeometry(frame);
    // Only the frame belongs to the window: without a compositor the inside would otherwise
    // cover the area being recorded.
    m_outline->setMask(QRegion(QRect(QPoint(0, 0), frame.size()))
                       - QRegion(QRect(QPoint(outlineMargin, outlineMargin), area.size())));
    m_outline->show();
}

QObject *RecorderPanels::showDevicePreview(const QString &title, const QSize &size)
{
    close(m_preview);
    m_preview = window("DevicePreviewWindow", {{QStringLiteral("title"), title}});
    if (!m_preview)
        return nullptr;
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRect usable = usableArea(primary);
    m_preview->resize(size);
    m_preview->setPosition(usable.right() + 1 - size.width() - previewMargin,
                           usable.top() + usable.height() / 2 - size.height() / 2);
    m_preview->show();
    return m_preview->findChild<QObject *>(QStringLiteral("devicePreviewOutput"));
}

void RecorderPanels::showPicker(const QString &title)
{
    close(m_picker);
    m_picker = window("RecordingPickerWindow",
                      {{QStringLiteral("recorder"), QVariant::fromValue(m_recorder)}, {QStringLiteral("title"), title}});
    if (!m_picker)
        return;
    QScreen *screen = m_bar && m_bar->screen() ? m_bar->screen() : CaptureFlowPlacement::screenUnderMouse();
    const QRect usable = usableArea(screen);
    const int x = usable.center().x() + 1 - m_picker->width() / 2;
    const int y = m_bar ? m_bar->y() - barGap - m_picker->height() : usable.center().y() - m_picker->height() / 2;
    m_picker->setPosition(x, std::max(usable.top(), y));
    m_picker->show();
    m_picker->requestActivate();
}

void RecorderPanels::closePicker()
{
    close(m_picker);
}

void RecorderPanels::showAlertWindow()
{
    if (!m_alertWindow)
        m_alertWindow = CaptureQml::createWindow(engine(), "CaptureAlertWindow",
                                                 {{QStringLiteral("presenter"), QVariant::fromValue(m_alerts)}});
}

void RecorderPanels::closeAll()
{
    close(m_bar);
    close(m_outline);
    close(m_preview);
    close(m_picker);
    closeAreaOverlays();
}
