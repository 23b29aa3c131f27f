#pragma once

#include "DesktopPortal.h"

#include <QImage>

// A picture of the whole desktop from the portal's Screenshot interface, taken without its
// dialog ("interactive" false; the portal may ask the user's permission once).
//
// The portal saves the picture to a file and answers its URI: the file is read into memory
// and removed off the GUI thread. Only a local file that reads as a picture is removed.
class PortalScreenshot
{
public:
    static const QString interface;
    // The portal may first ask the user's permission.
    static constexpr std::chrono::milliseconds timeout{120'000};

    struct Result
    {
        PortalStatus status = PortalStatus::failed;
        QImage image; // set with success only
        // The portal answered, but its picture did not read (then the status is failed).
        bool unreadable = false;
    };

    static QCoro::Task<Result> take(DesktopPortal portal);
    // The picture of the file `uri` names, then removed; a null image when it does not read.
    static QImage readAndRemove(const QString &uri);
};
