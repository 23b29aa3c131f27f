#include "AppInfo.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace AppInfo {

QString version()
{
    return QStringLiteral(VORLA_VERSION);
}

QString supportDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QLatin1Char('/') + QLatin1String(bundleIdentifier);
}

bool ensurePrivateDirectory(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

} // namespace AppInfo
