#include "DisplayFreezer.h"

#include "CaptureAccess.h"
#include "PortalDisplayFreezer.h"

#include <QGuiApplication>
#include <QPixmap>

DisplayFreezer::~DisplayFreezer() = default;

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
    // Window 0 is the whole screen; Qt reads it at the screen's native resolution.
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(screen->devicePixelRatio());
    return image;
}
