#pragma once

#include <QByteArray>
#include <QString>

// Random tokens, digests and comparisons for secrets.
namespace Secrets {

// `bytes` random bytes from the system's secure source, base64url without padding.
QString randomToken(int bytes = 32);
QByteArray randomBytes(int count);
// Lower-case hex SHA-256: how refresh tokens and sign-in codes are looked up, never kept.
QString sha256Hex(const QString &secret);
QByteArray base64Url(const QByteArray &bytes);
// Compares without stopping at the first difference, so timing tells nothing.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace Secrets
