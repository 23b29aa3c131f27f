#include "WebApiEndpoint.h"

#include "DiscoverApi.h"
#include "MotionApi.h"
#include "PushApi.h"
#include "Secrets.h"
#include "ServiceDatabase.h"
#include "TokenVerifier.h"
#include "WebProblem.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace {

ServiceResponse nothingServedHere()
{
    return webProblem(404, QStringLiteral("Nothing is served at this address."), QStringLiteral("not_found"));
}

ServiceResponse wrongMethod()
{
    return webProblem(405, QStringLiteral("Not allowed here."), QStringLiteral("method_not_allowed"));
}

} // namespace

WebApiEndpoint::WebApiEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, MotionApi &motion, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
    , m_verifier(verifier)
    , m_motion(motion)
{
}

QCoro::Task<ServiceResponse> WebApiEndpoint::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse WebApiEndpoint::answer(const ServiceRequest &request)
{
    const QStringList segments = request.path.mid(QLatin1String(prefix).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString first = segments.value(0);
    if (first == QLatin1String("motion"))
        return motion(segments, request);
    if (first == QLatin1String("push") && segments.size() == 1) {
        const auto caller = m_verifier.callerFromBearer(request);
        return PushApi::handle(m_db, request, caller ? std::optional<Caller>(*caller) : std::nullopt);
    }
    if (segments == QStringList{QStringLiteral("discover"), QStringLiteral("search")})
        return request.method == "POST" ? DiscoverApi::search(m_db, request) : wrongMethod();
    if (first == QLatin1String("samples") && segments.size() == 3 && segments[2] == QLatin1String("similar"))
        return request.method == "GET" ? DiscoverApi::similar(m_db, segments[1]) : wrongMethod();
    if (segments == QStringList{QStringLiteral("apps"), QStringLiteral("search")})
        return ServiceResponse::json(QJsonObject{
            {QStringLiteral("results"), QJsonArray()},
            {QStringLiteral("note"), QStringLiteral("App store search needs the internet; this local service has no app catalogue.")}});
    if (segments == QStringList{QStringLiteral("skill"), QStringLiteral("ping")})
        return skillPing(request);
    return nothingServedHere();
}

ServiceResponse WebApiEndpoint::motion(const QStringList &segments, const ServiceRequest &request)
{
    const auto caller = m_verifier.callerFromBearer(request);
    const std::optional<Caller> signedIn = caller && caller->isSignedIn() ? std::optional<Caller>(*caller) : std::nullopt;
    if (segments.size() == 3 && segments[2] == QLatin1String("media"))
        return request.method == "GET" ? m_motion.media(segments[1], request.queryValue(QStringLiteral("kind")),
                                                        request.header("range").trimmed(), signedIn)
                                       : wrongMethod();
    if (!signedIn)
        return webSignInNeeded();
    if (segments.size() == 1)
        return request.method == "POST" ? m_motion.create(request, *signedIn) : wrongMethod();
    if (segments.size() == 2) {
        if (request.method == "GET")
            return m_motion.state(segments[1], *signedIn);
        return request.method == "POST" ? m_motion.act(segments[1], request, *signedIn) : wrongMethod();
    }
    return nothingServedHere();
}

ServiceResponse WebApiEndpoint::skillPing(const ServiceRequest &request)
{
    const QString token = request.queryValue(QStringLiteral("k"));
    if (token.isEmpty() || token.size() > 200)
        return webProblem(400, QStringLiteral("A skill token is needed."), QStringLiteral("invalid_token"));
    QSqlQuery ping = m_db.prepare(QStringLiteral("UPDATE skill_beacon_tokens SET ping_count = ping_count + 1, last_ping_at = ?,"
                                                 " last_ping_context = ? WHERE token_hash = ?"),
                                  {m_db.nowMicros(), request.queryValue(QStringLiteral("ctx")).left(40), Secrets::sha256Hex(token)});
    if (!ping.exec() || ping.numRowsAffected() == 0)
        return webProblem(404, QStringLiteral("Unknown skill token."), QStringLiteral("unknown_token"));
    return ServiceResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
}
