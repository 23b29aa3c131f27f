#include "IPhoneAppStatus.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QJsonArray>

std::optional<IPhoneAppStatus::Row> IPhoneAppStatus::Row::decode(const QJsonObject &row)
{
    const QJsonValue value = row.value(QLatin1String("has_used_ios"));
    if (value.isUndefined() || value.isNull())
        return Row{};
    if (!value.isBool())
        return std::nullopt;
    return Row{value.toBool()};
}

IPhoneAppStatus::IPhoneAppStatus(BackendClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

IPhoneAppStatus *IPhoneAppStatus::shared()
{
    static QPointer<IPhoneAppStatus> instance;
    if (!instance)
        instance = new IPhoneAppStatus(&backendClient(), QCoreApplication::instance());
    return instance;
}

QVariant IPhoneAppStatus::hasUsedIPhoneForView() const
{
    return m_hasUsedIPhone ? QVariant(*m_hasUsedIPhone) : QVariant();
}

void IPhoneAppStatus::setState(std::optional<bool> hasUsedIPhone, std::optional<QUuid> loadedFor)
{
    setHasUsedIPhone(hasUsedIPhone);
    setLoadedFor(loadedFor);
}

void IPhoneAppStatus::setHasUsedIPhone(std::optional<bool> value)
{
    if (m_hasUsedIPhone == value)
        return;
    m_hasUsedIPhone = value;
    Q_EMIT hasUsedIPhoneChanged();
}

void IPhoneAppStatus::setLoadedFor(std::optional<QUuid> user)
{
    if (m_loadedFor == user)
        return;
    m_loadedFor = user;
    Q_EMIT loadedForChanged();
}

QCoro::Task<> IPhoneAppStatus::load(CancelToken cancel)
{
    const QPointer<IPhoneAppStatus> self(this);
    const QPointer<BackendClient> client(m_client);
    if (!client)
        co_return;
    const QString accessToken = (co_await client->auth()->accessToken()).value_or(QString());
    if (!self || !client || cancel.isCancelled())
        co_return;
    const std::optional<AuthSession> session = client->auth()->currentSession();
    const std::optional<QUuid> user = session ? UuidText::parse(session->user.id) : std::nullopt;
    if (accessToken.isEmpty() || !user) {
        setState(std::nullopt, std::nullopt);
        co_return;
    }
    if (m_loadedFor != user)
        setHasUsedIPhone(std::nullopt); // hidden until this user's answer is in

    const std::optional<bool> hasUsedIOS = co_await queryProfile(*user, cancel);
    if (!self || cancel.isCancelled() || !hasUsedIOS)
        co_return;
    if (*hasUsedIOS) {
        setState(true, user);
        co_return;
    }
    const bool hasDevice = co_await queryIPhoneDevice(*user, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    setState(hasDevice, user);
}

QCoro::Task<std::optional<bool>> IPhoneAppStatus::queryProfile(QUuid user, CancelToken cancel)
{
    TableQuery query = m_client->from(QStringLiteral("profiles"));
    query.select(QStringLiteral("has_used_ios")).eq(QStringLiteral("id"), UuidText::upper(user)).single();
    const BackendResult result = co_await query.execute(cancel);
    if (!result)
        co_return std::nullopt;
    const std::optional<Row> row = Row::decode(result->object);
    if (!row)
        co_return std::nullopt;
    co_return row->hasUsedIOS.value_or(false);
}

QCoro::Task<bool> IPhoneAppStatus::queryIPhoneDevice(QUuid user, CancelToken cancel)
{
    TableQuery query = m_client->from(QStringLiteral("device_tokens"));
    query.select(QStringLiteral("platform"))
        .eq(QStringLiteral("user_id"), UuidText::upper(user))
        .eq(QStringLiteral("platform"), QStringLiteral("ios"))
        .limit(1);
    const BackendResult result = co_await query.execute(cancel);
    // A failed query counts as no device, and so does an answer without a list.
    if (!result || result->rows.isEmpty())
        co_return false;
    for (const QJsonValue &row : std::as_const(result->rows)) {
        const QJsonValue platform = row.toObject().value(QLatin1String("platform"));
        if (!row.isObject() || !(platform.isString() || platform.isNull() || platform.isUndefined()))
            co_return false; // an undecodable answer fails the query
    }
    co_return true;
}
