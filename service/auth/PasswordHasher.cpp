#include "PasswordHasher.h"

#include "Secrets.h"

#include <QPasswordDigestor>
#include <QStringList>

namespace {

constexpr auto scheme = "pbkdf2-sha256";
constexpr int keyBytes = 32;
constexpr int maxRounds = 10'000'000;

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, keyBytes);
}

} // namespace

namespace PasswordHasher {

QString hash(const QString &password, int rounds)
{
    const QByteArray salt = Secrets::randomBytes(16);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(scheme))
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, rounds).toBase64()));
}

int roundsOf(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(scheme))
        return 0;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    return ok && rounds > 0 && rounds <= maxRounds ? rounds : 0;
}

bool verify(const QString &password, const QString &stored)
{
    const int rounds = roundsOf(stored);
    if (rounds == 0)
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return Secrets::constantTimeEquals(derive(password, salt, rounds), expected);
}

} // namespace PasswordHasher
