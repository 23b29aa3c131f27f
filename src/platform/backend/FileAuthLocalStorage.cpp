#include "FileAuthLocalStorage.h"

#include "AppInfo.h"
#include "UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SessionStorageError failure(const char *what, int error)
{
    return {QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)))};
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

QString FileAuthLocalStorage::defaultDirectory()
{
    return AppInfo::supportDirectory() + QStringLiteral("/Auth");
}

FileAuthLocalStorage::FileAuthLocalStorage()
    : FileAuthLocalStorage(defaultDirectory())
{
}

FileAuthLocalStorage::FileAuthLocalStorage(QString directory)
    : m_directory(std::move(directory))
{
    // A failure here surfaces as the write error of the first store().
    AppInfo::ensurePrivateDirectory(QFileInfo(m_directory).absolutePath());
    AppInfo::ensurePrivateDirectory(m_directory);
}

QString FileAuthLocalStorage::fileName(const QString &key)
{
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(key));
    if (name.isEmpty())
        return QStringLiteral("%00"); // "%" is always encoded, so no key collides with it
    if (name.count(QLatin1Char('.')) == name.size()) // "." and ".." name folders
        name.replace(QLatin1Char('.'), QLatin1String("%2E"));
    return name;
}

QString FileAuthLocalStorage::filePath(const QString &key) const
{
    return m_directory + QLatin1Char('/') + fileName(key);
}

std::expected<void, SessionStorageError> FileAuthLocalStorage::store(const QString &key, const QByteArray &value)
{
    const QByteArray target = QFile::encodeName(filePath(key));
    QByteArray temp = QFile::encodeName(m_directory + QStringLiteral("/.") + fileName(key).left(200)
                                        + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // created 0600, before any byte is written
    if (fd < 0)
        return std::unexpected(failure("create", errno));
    auto discard = [&](const char *what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return std::unexpected(failure(what, error));
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return discard("set permissions");
    if (!writeAll(fd, value))
        return discard("write");
    if (::fsync(fd) != 0)
        return discard("sync");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return std::unexpected(failure("close", error));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return std::unexpected(failure("replace", error));
    }
    return {};
}

std::expected<std::optional<QByteArray>, SessionStorageError> FileAuthLocalStorage::retrieve(const QString &key)
{
    QFile file(filePath(key));
    if (!file.exists())
        return std::optional<QByteArray>();
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(SessionStorageError{QStringLiteral("read: ") + file.errorString()});
    return std::optional<QByteArray>(file.readAll());
}

std::expected<void, SessionStorageError> FileAuthLocalStorage::remove(const QString &key)
{
    const QByteArray path = QFile::encodeName(filePath(key));
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return std::unexpected(failure("remove", errno));
    return {};
}

void FileAuthLocalStorage::migrateFromKeychainIfNeeded(UserDefaults *defaults)
{
    UserDefaults *store = defaults ? defaults : UserDefaults::standard();
    if (store->boolValue(QLatin1String(migrationFlagKey)))
        return;
    FileAuthLocalStorage files; // creates the private folder
    store->setBool(QLatin1String(migrationFlagKey), true);
}
