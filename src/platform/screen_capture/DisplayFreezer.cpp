#include "DisplayFreezer.h"

#include "CaptureAccess.h"
#include "PortalDisplayFreezer.h"
#include "X11ScreenGrabber.h"

#include <QGuiApplication>
#include <QPixmap>

#include <utility>

DisplayFreezer::DisplayFreezer() = default;

DisplayFreezer::~DisplayFreezer() = default;

X11ScreenGrabber *DisplayFreezer::sharedMemoryGrabber()
{
    if (!std::exchange(m_checkedSharedMemory, true))
        m_sharedMemoryGrabber = X11ScreenGrabber::create();
    return m_sharedMemoryGrabber.get();
}

void DisplayFreezer::prepare()
{
    if (CaptureAccess::current().isWaylandSession())
        return;
    if (X11ScreenGrabber *grabber = sharedMemoryGrabber())
        grabber->prepare(QGuiApplication::screens());
}

std::unique_ptr<DisplayFreezer> DisplayFreezer::forSession(const CaptureAccess &access)
{
    if (access.usesDesktopPortal())
        return std::make_unique<PortalDisplayFreezer>();
    return std::make_unique<DisplayFreezer>();
}

QCoro::Task<DisplayFreeze> DisplayFreezer::freezeWhenReady()
{
    co_return DisplayFreeze{freeze()};
}

std::expected<QList<FrozenDisplay>, DisplayFreezeError> DisplayFreezer::freeze()
{
    if (CaptureAccess::current().isWaylandSession())
        return std::unexpected(DisplayFreezeError::Unavailable);
    QList<FrozenDisplay> displays;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        QImage image = grab(screen);
        if (image.isNull())
            return std::unexpected(DisplayFreezeError::GrabFailed);
        displays.append(FrozenDisplay{screen, std::move(image)});
    }
    return displays;
}

QImage DisplayFreezer::grab(QScreen *screen)
{
    X11ScreenGrabber *grabber = sharedMemoryGrabber();
    QImage image = grabber ? grabber->grab(screen) : QImage();
    // Window 0 is the whole screen; Qt reads it at the screen's native resolution.
    if (image.isNull())
        image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(screen->devicePixelRatio());
    return image;
}
