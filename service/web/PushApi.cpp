#include "PushApi.h"

#include "Secrets.h"
#include "ServiceDatabase.h"
#include "UuidValue.h"
#include "WebProblem.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace {

struct Device
{
    QString secretHash;
    QString userId;
    bool growthEnabled = false;
};

std::optional<Device> findDevice(ServiceDatabase &db, const QString &deviceId)
{
    QSqlQuery query = db.prepare(QStringLiteral("SELECT device_secret_hash, user_id, growth_enabled FROM push_devices WHERE device_id = ?"),
                                 {deviceId});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Device{query.value(0).toString(), query.value(1).toString(), query.value(2).toBool()};
}

bool sameSecret(const Device &device, const QString &secret)
{
    return Secrets::constantTimeEquals(device.secretHash.toLatin1(), Secrets::sha256Hex(secret).toLatin1());
}

ServiceResponse ok()
{
    return ServiceResponse::json(QJsonObject());
}

ServiceResponse forbidden()
{
    return webProblem(403, QStringLiteral("This device is registered with another secret."), QStringLiteral("device_mismatch"));
}

ServiceResponse registerDevice(ServiceDatabase &db, const QJsonObject &body, const Caller &caller)
{
    const QString deviceId = body.value(QLatin1String("device_id")).toString();
    const QString secret = body.value(QLatin1String("device_secret")).toString();
    const QJsonObject subscription = body.value(QLatin1String("subscription")).toObject();
    if (deviceId.isEmpty() || deviceId.size() > 200 || secret.size() < 16 || secret.size() > 400)
        return webProblem(400, QStringLiteral("A device id and secret are needed."), QStringLiteral("invalid_body"));
    const std::optional<Device> known = findDevice(db, deviceId);
    if (known && !sameSecret(*known, secret))
        return forbidden();
    const qint64 now = db.nowMicros();
    if (!db.begin())
        return webProblem(500, QStringLiteral("The settings could not be saved."), QStringLiteral("database"));
    QSqlQuery device = db.prepare(
        QStringLiteral("INSERT INTO push_devices (device_id, device_secret_hash, user_id, environment, utc_offset_minutes,"
                       " growth_enabled, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT (device_id) DO UPDATE SET user_id = excluded.user_id, environment = excluded.environment,"
                       " utc_offset_minutes = excluded.utc_offset_minutes, growth_enabled = excluded.growth_enabled,"
                       " updated_at = excluded.updated_at"),
        {deviceId, Secrets::sha256Hex(secret), caller.userId, subscription.value(QLatin1String("environment")).toString().left(40),
         std::clamp(body.value(QLatin1String("utc_offset_minutes")).toInt(), -24 * 60, 24 * 60),
         body.value(QLatin1String("enable")).toBool() ? 1 : 0, now, now});
    QSqlQuery forget = db.prepare(QStringLiteral("DELETE FROM device_tokens WHERE device_id = ?"), {deviceId});
    QSqlQuery token = db.prepare(QStringLiteral("INSERT INTO device_tokens (id, user_id, device_id, platform, token, created_at, updated_at)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {UuidValue::create(), caller.userId, deviceId, body.value(QLatin1String("platform")).toString().left(40),
                                  subscription.value(QLatin1String("token")).toString().left(1000), now, now});
    if (!device.exec() || !forget.exec() || !token.exec() || !db.commit()) {
        db.rollback();
        return webProblem(500, QStringLiteral("The settings could not be saved."), QStringLiteral("database"));
    }
    return ok();
}

ServiceResponse settings(ServiceDatabase &db, const QString &deviceId, const Caller &caller)
{
    const std::optional<Device> known = findDevice(db, deviceId);
    if (!known || known->userId != caller.userId)
        return ServiceResponse::json(QJsonObject{{QStringLiteral("endpoint"), QJsonValue::Null}});
    return ServiceResponse::json(
        QJsonObject{{QStringLiteral("endpoint"), QJsonObject{{QStringLiteral("growth_enabled"), known->growthEnabled}}}});
}

ServiceResponse removeDevice(ServiceDatabase &db, const QJsonObject &body)
{
    const QString deviceId = body.value(QLatin1String("device_id")).toString();
    const std::optional<Device> known = findDevice(db, deviceId);
    if (!known)
        return ok();
    if (!sameSecret(*known, body.value(QLatin1String("device_secret")).toString()))
        return forbidden();
    QSqlQuery tokens = db.prepare(QStringLiteral("DELETE FROM device_tokens WHERE device_id = ?"), {deviceId});
    QSqlQuery device = db.prepare(QStringLiteral("DELETE FROM push_devices WHERE device_id = ?"), {deviceId});
    if (!tokens.exec() || !device.exec())
        return webProblem(500, QStringLiteral("The device could not be removed."), QStringLiteral("database"));
    return ok();
}

} // namespace

namespace PushApi {

ServiceResponse handle(ServiceDatabase &db, const ServiceRequest &request, const std::optional<Caller> &caller)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (request.method == "DELETE")
        return removeDevice(db, body);
    if (!caller || !caller->isSignedIn())
        return webSignInNeeded();
    if (request.method == "POST")
        return registerDevice(db, body, *caller);
    if (request.method == "GET")
        return settings(db, request.queryValue(QStringLiteral("device_id")), *caller);
    return webProblem(405, QStringLiteral("Not allowed here."), QStringLiteral("method_not_allowed"));
}

} // namespace PushApi
