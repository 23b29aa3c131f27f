#include "RecordingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcRecording)

namespace {

constexpr mode_t recordingFolderMode = 0700;

} // namespace

QString RecordingFolder::path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("recordings"));
}

bool RecordingFolder::prepare()
{
    const QString folder = path();
    const QFileInfo info(folder);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray local = QFile::encodeName(folder);
    if (::mkdir(local.constData(), recordingFolderMode) != 0 && errno != EEXIST) {
        qCWarning(lcRecording, "The recordings folder %s could not be made: %s", qUtf8Printable(folder),
                  strerror(errno));
        return false;
    }
    struct stat made{};
    if (::lstat(local.constData(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != ::geteuid()) {
        qCWarning(lcRecording, "%s is not a folder of this user's: recordings are not written there.",
                  qUtf8Printable(folder));
        return false;
    }
    if ((made.st_mode & 07777) != recordingFolderMode && ::chmod(local.constData(), recordingFolderMode) != 0)
        return false;
    return true;
}

QString RecordingFolder::newMovie(const QString &stem)
{
    if (!prepare())
        return {};
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString file = QDir(path()).filePath(stem + QLatin1Char('-') + uuid + QStringLiteral(".mov"));
    QFile movie(file);
    if (!movie.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcRecording, "No movie file could be made in %s: %s", qUtf8Printable(path()),
                  qUtf8Printable(movie.errorString()));
        return {};
    }
    return file;
}
