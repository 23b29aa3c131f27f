#include "InstallSecret.h"

#include "Secrets.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr auto fileName = "jwt-secret";
constexpr int secretBytes = 64;
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

namespace InstallSecret {

std::expected<QByteArray, QString> loadOrCreate(const QString &dataDir)
{
    const QString path = QDir(dataDir).filePath(QLatin1String(fileName));
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return std::unexpected(QStringLiteral("cannot read %1").arg(path));
        const QByteArray secret = QByteArray::fromBase64(existing.readAll().trimmed());
        if (secret.size() < 32)
            return std::unexpected(QStringLiteral("%1 does not hold a usable secret").arg(path));
        if (existing.permissions() != ownerOnly)
            existing.setPermissions(ownerOnly); // never readable by others
        return secret;
    }
    const QByteArray secret = Secrets::randomBytes(secretBytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        return std::unexpected(QStringLiteral("cannot write %1").arg(path));
    file.write(secret.toBase64() + '\n');
    if (!file.commit())
        return std::unexpected(QStringLiteral("cannot write %1").arg(path));
    return secret;
}

} // namespace InstallSecret
