#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

// The install's signing secret: 64 random bytes, made on first start and kept in
// "<data dir>/jwt-secret" (base64, mode 0600). Tokens stay valid across restarts; removing the
// file signs everyone out.
namespace InstallSecret {

std::expected<QByteArray, QString> loadOrCreate(const QString &dataDir);

} // namespace InstallSecret
