#pragma once

#include "DesktopPortal.h"
#include "DisplayFreezer.h"

// Freezes the screens of a Wayland session through the desktop portal: one picture of the
// whole desktop, cut into one image per screen along the screens' geometry.
class PortalDisplayFreezer : public DisplayFreezer
{
public:
    explicit PortalDisplayFreezer(DesktopPortal portal = {});

    QCoro::Task<DisplayFreeze> freezeWhenReady() override;

    // `desktop` (all of `screens` side by side as the desktop lays them out, at any scale)
    // cut into one image per screen, each the size of its screen's geometry times its device
    // pixel ratio and carrying that ratio. Empty when `desktop` is null or there is no screen.
    static QList<FrozenDisplay> split(const QImage &desktop, const QList<QScreen *> &screens);

private:
    DesktopPortal m_portal;
};
