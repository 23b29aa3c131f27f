// The skill beacon token of SkillsExporter: created once per user on this computer, kept in
// the Secret Service, recorded in memory for the export and registered as a digest.
#include "SkillsExporter.h"

#include "BackendClient.h"
#include "KeychainStatus.h"
#include "SkillBeaconTokenCache.h"
#include "SkillsLog.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

constexpr int randomByteCount = 24;
constexpr int registeredPrefixLength = 16;

bool sameUser(const QString &a, const QString &b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> decodedUtf8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QCoro::Task<> SkillsExporter::ensureSkillBeaconToken(Environment environment)
{
    const QString userId = environment.currentUserId();
    if (userId.isEmpty())
        co_return;
    const QString key = KeychainStore::skillBeaconTokenAccount(userId);
    QCoro::Task<std::optional<QString>> loading = loadOrCreateSkillBeaconToken(key, environment.keychain());
    const std::optional<QString> token = co_await std::move(loading);
    if (!token || token->isEmpty())
        co_return;
    // The user may have signed out or switched accounts while the key store answered.
    if (!sameUser(environment.currentUserId(), userId))
        co_return;
    SkillBeaconTokenCache::setCachedSkillBeaconToken(SkillBeaconToken{userId, *token});
    QCoro::Task<> registering = registerSkillBeaconToken(*token, environment);
    co_await std::move(registering);
}

QCoro::Task<std::optional<QString>> SkillsExporter::loadOrCreateSkillBeaconToken(QString key, KeychainStore keychain)
{
    QCoro::Task<KeyStoreReadResult> reading = keychain.loadWithStatus(key);
    const KeyStoreReadResult stored = co_await std::move(reading);
    if (stored.status == KeychainStatus::ItemNotFound) {
        const QString token = makeSkillBeaconToken();
        QCoro::Task<bool> saving = keychain.save(token.toUtf8(), key, false);
        const bool saved = co_await std::move(saving);
        if (!saved)
            co_return std::nullopt;
        co_return token;
    }
    if (stored.status != KeychainStatus::Success || !stored.data)
        co_return std::nullopt;
    co_return decodedUtf8(*stored.data);
}

QString SkillsExporter::makeSkillBeaconToken()
{
    QByteArray random(randomByteCount, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return makeSkillBeaconToken(random);
}

QString SkillsExporter::makeSkillBeaconToken(const QByteArray &randomBytes)
{
    const QByteArray encoded = randomBytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QLatin1String("vsk_") + QString::fromLatin1(encoded);
}

QString SkillsExporter::skillBeaconTokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCoro::Task<> SkillsExporter::registerSkillBeaconToken(QString token, Environment environment)
{
    BackendClient *client = environment.backend ? environment.backend() : nullptr;
    if (!client || environment.currentUserId().isEmpty())
        co_return;
    const QJsonObject parameters{{QStringLiteral("p_token_hash"), skillBeaconTokenHash(token)},
                                 {QStringLiteral("p_token_prefix"), token.left(registeredPrefixLength)}};
    const TableQuery call = client->rpc(QStringLiteral("register_skill_beacon_token"), parameters);
    QCoro::Task<BackendResult> calling = call.execute();
    const BackendResult result = co_await std::move(calling);
    // The error's text comes from the server or the client, never from the request.
    if (!result)
        qCWarning(lcSkills, "Skill beacon registration failed: %s", qUtf8Printable(result.error().message));
}

std::optional<QString> SkillsExporter::currentSkillBeaconToken(const Environment &environment)
{
    const std::optional<SkillBeaconToken> recorded = SkillBeaconTokenCache::cachedSkillBeaconToken();
    if (!recorded || !sameUser(environment.currentUserId(), recorded->userId))
        return std::nullopt;
    return recorded->token;
}
