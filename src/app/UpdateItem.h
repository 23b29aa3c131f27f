#pragma once

#include <QString>
#include <QUrl>

// The newest release an update feed names: its version as shown to the user, and the https
// page that tells about it and where to get it (empty when the feed names none we may open).
struct UpdateItem
{
    QString displayVersion;
    QUrl releasePage;
};
