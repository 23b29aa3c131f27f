#include "DesktopUrlOpener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openCheckedUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
