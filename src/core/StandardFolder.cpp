#include "StandardFolder.h"

#include <QDir>

namespace StandardFolder {

QString orHome(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

} // namespace StandardFolder
