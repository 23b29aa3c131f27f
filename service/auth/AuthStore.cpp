#include "AuthStore.h"

#include "Secrets.h"
#include "ServiceDatabase.h"
#include "UuidValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(lcServiceAuth, "vorla.service.auth")

namespace {

constexpr auto temporaryPrefix = "vorlar-";
constexpr int maxUsernameLength = 64;

QString jsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<qint64> optionalTime(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

bool run(QSqlQuery &query)
{
    if (query.exec())
        return true;
    qCWarning(lcServiceAuth) << "statement failed:" << query.lastError().text();
    return false;
}

const QString userColumns = QStringLiteral(
    "id, email, password_hash, user_metadata, app_metadata, email_confirmed_at, last_sign_in_at, created_at, updated_at");

UserRecord userFrom(const QSqlQuery &query)
{
    UserRecord user;
    user.id = query.value(0).toString();
    user.email = query.value(1).toString();
    user.passwordHash = query.value(2).toString();
    user.userMetadata = QJsonDocument::fromJson(query.value(3).toString().toUtf8()).object();
    user.appMetadata = QJsonDocument::fromJson(query.value(4).toString().toUtf8()).object();
    user.emailConfirmedAt = optionalTime(query.value(5));
    user.lastSignInAt = optionalTime(query.value(6));
    user.createdAt = query.value(7).toLongLong();
    user.updatedAt = query.value(8).toLongLong();
    return user;
}

FlowState flowFrom(const QSqlQuery &query)
{
    FlowState flow;
    flow.id = query.value(0).toString();
    flow.provider = query.value(1).toString();
    flow.codeChallenge = query.value(2).toString();
    flow.codeChallengeMethod = query.value(3).toString();
    flow.redirectTo = query.value(4).toString();
    flow.userId = query.value(5).toString();
    flow.codeIssuedAt = optionalTime(query.value(6));
    flow.createdAt = query.value(7).toLongLong();
    return flow;
}

const QString toolClientPrefix = QStringLiteral("mcp:");

const QString flowColumns = QStringLiteral(
    "id, provider, code_challenge, code_challenge_method, redirect_to, user_id, auth_code_issued_at, created_at");

bool isUniqueFailure(const QSqlQuery &query)
{
    return query.lastError().databaseText().startsWith(QLatin1String("UNIQUE constraint failed"));
}

} // namespace

AuthStore::AuthStore(ServiceDatabase &db)
    : m_db(db)
{
}

std::optional<UserRecord> AuthStore::userByEmail(const QString &email) const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT %1 FROM auth_users WHERE email = ?").arg(userColumns),
                               {email});
    if (!run(query) || !query.next())
        return std::nullopt;
    return userFrom(query);
}

std::optional<UserRecord> AuthStore::userById(const QString &id) const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT %1 FROM auth_users WHERE id = ?").arg(userColumns),
                               {id});
    if (!run(query) || !query.next())
        return std::nullopt;
    return userFrom(query);
}

QString AuthStore::freeUsername(const QString &requested) const
{
    const auto taken = [this](const QString &name) {
        QSqlQuery query = m_db.prepare(QStringLiteral("SELECT 1 FROM profiles WHERE username = ?"), {name});
        return !run(query) || query.next();
    };
    const QString wanted = requested.trimmed().toLower();
    if (!wanted.isEmpty() && wanted.size() <= maxUsernameLength && !taken(wanted))
        return wanted;
    for (;;) {
        const QString name = QLatin1String(temporaryPrefix) + UuidValue::create().remove(QLatin1Char('-')).left(12);
        if (!taken(name))
            return name;
    }
}

std::expected<UserRecord, AuthStore::Failure> AuthStore::createUser(const QString &email, const QString &passwordHash,
                                                                    const QJsonObject &metadata, const QString &username)
{
    if (!m_db.begin())
        return std::unexpected(Failure::Database);
    const QString id = UuidValue::create();
    QJsonObject userMetadata = metadata;
    userMetadata.insert(QStringLiteral("email"), email);
    userMetadata.insert(QStringLiteral("email_verified"), true);
    userMetadata.insert(QStringLiteral("phone_verified"), false);
    userMetadata.insert(QStringLiteral("sub"), id);
    const QJsonObject appMetadata{{QStringLiteral("provider"), QStringLiteral("email")},
                                  {QStringLiteral("providers"), QJsonArray{QStringLiteral("email")}}};
    QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO auth_users (id, email, password_hash, user_metadata, app_metadata, "
                                               "email_confirmed_at) VALUES (?, ?, ?, ?, ?, now())"),
                                {id, email, passwordHash, jsonText(userMetadata), jsonText(appMetadata)});
    if (!insert.exec()) {
        const bool taken = isUniqueFailure(insert);
        m_db.rollback();
        return std::unexpected(taken ? Failure::EmailTaken : Failure::Database);
    }
    QSqlQuery profile = m_db.prepare(QStringLiteral("INSERT INTO profiles (id, username) VALUES (?, ?)"),
                                 {id, freeUsername(username)});
    if (!run(profile) || !m_db.commit()) {
        m_db.rollback();
        return std::unexpected(Failure::Database);
    }
    const std::optional<UserRecord> user = userById(id);
    if (!user)
        return std::unexpected(Failure::Database);
    return *user;
}

std::expected<UserRecord, AuthStore::Failure> AuthStore::updateUser(const QString &id, const std::optional<QString> &email,
                                                                    const std::optional<QString> &passwordHash,
                                                                    const std::optional<QJsonObject> &metadata)
{
    QStringList sets{QStringLiteral("updated_at = now()")};
    QVariantList params;
    if (email) {
        sets.append(QStringLiteral("email = ?"));
        params.append(*email);
    }
    if (passwordHash) {
        sets.append(QStringLiteral("password_hash = ?"));
        params.append(*passwordHash);
    }
    if (metadata) {
        sets.append(QStringLiteral("user_metadata = ?"));
        params.append(jsonText(*metadata));
    }
    params.append(id);
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE auth_users SET %1 WHERE id = ?").arg(sets.join(QLatin1String(", "))),
                                params);
    if (!update.exec())
        return std::unexpected(isUniqueFailure(update) ? Failure::EmailTaken : Failure::Database);
    const std::optional<UserRecord> user = userById(id);
    if (!user)
        return std::unexpected(Failure::Database);
    return *user;
}

std::optional<QString> AuthStore::newRefreshToken(const QString &sessionId)
{
    const QString token = Secrets::randomToken(32);
    QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO auth_refresh_tokens (token_hash, session_id) VALUES (?, ?)"),
                                {Secrets::sha256Hex(token), sessionId});
    if (!run(insert))
        return std::nullopt;
    return token;
}

QString AuthStore::toolClient(const QString &clientId)
{
    return toolClientPrefix + Secrets::sha256Hex(clientId);
}

std::optional<std::pair<QString, QString>> AuthStore::startSession(const QString &userId, const QString &client)
{
    if (!m_db.begin())
        return std::nullopt;
    const QString sessionId = UuidValue::create();
    QSqlQuery session = m_db.prepare(QStringLiteral("INSERT INTO auth_sessions (id, user_id, client) VALUES (?, ?, ?)"),
                                 {sessionId, userId, client.isEmpty() ? QVariant() : QVariant(client)});
    QSqlQuery signedIn = m_db.prepare(QStringLiteral("UPDATE auth_users SET last_sign_in_at = now() WHERE id = ?"), {userId});
    const bool stored = run(session) && run(signedIn);
    const std::optional<QString> token = stored ? newRefreshToken(sessionId) : std::nullopt;
    if (!token || !m_db.commit()) {
        m_db.rollback();
        return std::nullopt;
    }
    return std::make_pair(sessionId, *token);
}

bool AuthStore::sessionIsActive(const QString &sessionId, const QString &userId) const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT 1 FROM auth_sessions WHERE id = ? AND user_id = ?"),
                               {sessionId, userId});
    return run(query) && query.next();
}

void AuthStore::endSession(const QString &sessionId)
{
    QSqlQuery query = m_db.prepare(QStringLiteral("DELETE FROM auth_sessions WHERE id = ?"), {sessionId});
    run(query);
}

void AuthStore::endSessions(const QString &userId, const QString &keep)
{
    QSqlQuery query = keep.isEmpty()
                          ? m_db.prepare(QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ?"), {userId})
                          : m_db.prepare(QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?"),
                                     {userId, keep});
    run(query);
}

RefreshOutcome AuthStore::rotate(const QString &refreshToken, const QString &client)
{
    RefreshOutcome outcome;
    if (!m_db.begin())
        return outcome;
    QSqlQuery find = m_db.prepare(QStringLiteral("SELECT t.session_id, t.revoked, s.user_id FROM auth_refresh_tokens t "
                                             "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ? "
                                             "AND s.client IS ?"),
                              {Secrets::sha256Hex(refreshToken), client.isEmpty() ? QVariant() : QVariant(client)});
    if (!run(find) || !find.next()) {
        m_db.rollback();
        return outcome;
    }
    outcome.sessionId = find.value(0).toString();
    outcome.userId = find.value(2).toString();
    if (find.value(1).toLongLong() != 0) {
        // A spent token came back: someone else may hold this session. End it.
        outcome.kind = RefreshOutcome::Kind::Reused;
        QSqlQuery end = m_db.prepare(QStringLiteral("DELETE FROM auth_sessions WHERE id = ?"),
                                 {outcome.sessionId});
        run(end);
        m_db.commit();
        return outcome;
    }
    QSqlQuery spend = m_db.prepare(QStringLiteral("UPDATE auth_refresh_tokens SET revoked = 1 WHERE token_hash = ?"),
                               {Secrets::sha256Hex(refreshToken)});
    QSqlQuery touch = m_db.prepare(QStringLiteral("UPDATE auth_sessions SET refreshed_at = now() WHERE id = ?"),
                               {outcome.sessionId});
    const std::optional<QString> next = run(spend) && run(touch) ? newRefreshToken(outcome.sessionId) : std::nullopt;
    if (!next || !m_db.commit()) {
        m_db.rollback();
        return RefreshOutcome{};
    }
    outcome.kind = RefreshOutcome::Kind::Rotated;
    outcome.refreshToken = *next;
    return outcome;
}

std::optional<QString> AuthStore::createFlow(const QString &provider, const QString &challenge, const QString &method,
                                             const QString &redirectTo)
{
    const QString id = UuidValue::create();
    QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO auth_flow_states (id, provider, code_challenge, "
                                               "code_challenge_method, redirect_to) VALUES (?, ?, ?, ?, ?)"),
                                {id, provider, challenge, method, redirectTo});
    if (!run(insert))
        return std::nullopt;
    return id;
}

std::optional<FlowState> AuthStore::flow(const QString &id) const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT %1 FROM auth_flow_states WHERE id = ?").arg(flowColumns),
                               {id});
    if (!run(query) || !query.next())
        return std::nullopt;
    return flowFrom(query);
}

std::optional<QString> AuthStore::issueCode(const QString &flowId, const QString &userId)
{
    const QString code = Secrets::randomToken(32);
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE auth_flow_states SET user_id = ?, auth_code_hash = ?, "
                                               "auth_code_issued_at = now() WHERE id = ? AND auth_code_hash IS NULL"),
                                {userId, Secrets::sha256Hex(code), flowId});
    if (!run(update) || update.numRowsAffected() != 1)
        return std::nullopt;
    return code;
}

std::optional<FlowState> AuthStore::takeFlowByCode(const QString &code, const QString &client)
{
    const QString digest = Secrets::sha256Hex(code);
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT %1 FROM auth_flow_states WHERE auth_code_hash = ?").arg(flowColumns),
                               {digest});
    if (!run(query) || !query.next())
        return std::nullopt;
    FlowState flow = flowFrom(query);
    query.finish();
    const bool toolFlow = flow.provider.startsWith(toolClientPrefix);
    if (client.isEmpty() ? toolFlow : flow.provider != client)
        return std::nullopt;
    removeFlow(flow.id);
    return flow;
}

void AuthStore::removeFlow(const QString &id)
{
    QSqlQuery remove = m_db.prepare(QStringLiteral("DELETE FROM auth_flow_states WHERE id = ?"), {id});
    run(remove);
}

void AuthStore::removeFlowsBefore(qint64 micros)
{
    QSqlQuery remove = m_db.prepare(QStringLiteral("DELETE FROM auth_flow_states WHERE created_at < ?"), {micros});
    run(remove);
}
