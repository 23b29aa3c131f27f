#include "TokenVerifier.h"

#include "AuthStore.h"
#include "JwtCodec.h"
#include "UuidValue.h"

namespace {

ApiError unauthorized(const QString &code, const QString &message)
{
    return ApiError::make(401, code, message);
}

} // namespace

TokenVerifier::TokenVerifier(const JwtCodec &codec, const AuthStore &store, std::function<QDateTime()> now)
    : m_codec(codec)
    , m_store(store)
    , m_now(std::move(now))
{
}

bool TokenVerifier::hasValidApiKey(const ServiceRequest &request) const
{
    const QByteArray key = request.header("apikey");
    if (key.isEmpty())
        return false;
    const std::optional<QJsonObject> claims = m_codec.verify(QString::fromLatin1(key));
    return claims && claims->value(QLatin1String("role")).toString() == QLatin1String("anon");
}

std::expected<Caller, TokenVerifier::Problem> TokenVerifier::callerFromBearer(const ServiceRequest &request) const
{
    const QByteArray header = request.header("authorization");
    if (header.isEmpty())
        return std::unexpected(Problem::Missing);
    if (!header.toLower().startsWith("bearer "))
        return std::unexpected(Problem::Invalid);
    return callerFromToken(QString::fromLatin1(header.mid(7).trimmed()));
}

std::expected<Caller, TokenVerifier::Problem> TokenVerifier::callerFromToken(QStringView token) const
{
    const std::optional<QJsonObject> claims = m_codec.verify(token);
    if (!claims)
        return std::unexpected(Problem::Invalid);
    const QString role = claims->value(QLatin1String("role")).toString();
    if (role == QLatin1String("anon"))
        return Caller::anonymous();
    if (role != QLatin1String("authenticated"))
        return std::unexpected(Problem::Invalid);
    const qint64 expires = claims->value(QLatin1String("exp")).toInteger();
    if (expires <= m_now().toSecsSinceEpoch())
        return std::unexpected(Problem::Expired);
    const std::optional<QString> user = UuidValue::normalize(claims->value(QLatin1String("sub")).toString());
    const QString session = claims->value(QLatin1String("session_id")).toString();
    if (!user)
        return std::unexpected(Problem::Invalid);
    if (!m_store.sessionIsActive(session, *user))
        return std::unexpected(Problem::SessionEnded);
    Caller caller;
    caller.role = Caller::Role::Authenticated;
    caller.userId = *user;
    caller.sessionId = session;
    caller.email = claims->value(QLatin1String("email")).toString();
    caller.expiresAt = expires;
    return caller;
}

std::expected<Caller, ApiError> TokenVerifier::tableCaller(const ServiceRequest &request) const
{
    if (request.header("apikey").isEmpty())
        return std::unexpected(ApiError::make(401, QString(), QStringLiteral("No API key found in request"),
                                              QJsonValue::Null,
                                              QStringLiteral("No `apikey` request header was found.")));
    if (!hasValidApiKey(request))
        return std::unexpected(ApiError::make(401, QString(), QStringLiteral("Invalid API key"), QJsonValue::Null,
                                              QStringLiteral("Use the anon key that vorla-service printed when it started.")));
    const std::expected<Caller, Problem> caller = callerFromBearer(request);
    if (caller)
        return *caller;
    switch (caller.error()) {
    case Problem::Missing: return Caller::anonymous();
    case Problem::Invalid: return std::unexpected(unauthorized(QStringLiteral("PGRST301"), QStringLiteral("Invalid JWT")));
    case Problem::Expired: return std::unexpected(unauthorized(QStringLiteral("PGRST303"), QStringLiteral("JWT expired")));
    case Problem::SessionEnded:
        return std::unexpected(unauthorized(QStringLiteral("PGRST301"), QStringLiteral("The session of this JWT has ended")));
    }
    return Caller::anonymous();
}
