#include "RecorderServices.h"

#include "Clock.h"
#include "DisplayFreezer.h"
#include "GstCaptureBackend.h"
#include "MediaDeviceSource.h"
#include "PortalScreenCast.h"
#include "X11WindowList.h"

RecorderServices RecorderServices::system()
{
    RecorderServices services;
    services.clock = Clock::system();
    services.makeCapture = [] { return std::make_unique<GstCaptureBackend>(); };
    services.makeDevices = [] { return std::make_shared<MediaDeviceSource>(); };
    services.windows = [] { return X11WindowList::clientWindows(); };
    services.makeFreezer = [] { return DisplayFreezer::forSession(CaptureAccess::current()); };
    services.makeScreenCast = [] { return std::make_unique<PortalScreenCast>(); };
    return services;
}
