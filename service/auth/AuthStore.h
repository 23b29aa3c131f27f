#pragma once

#include <QJsonObject>
#include <QString>

#include <expected>
#include <optional>

class ServiceDatabase;

struct UserRecord
{
    QString id; // lower-case uuid
    QString email;
    QString passwordHash;
    QJsonObject userMetadata;
    QJsonObject appMetadata;
    std::optional<qint64> emailConfirmedAt;
    std::optional<qint64> lastSignInAt;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
};

// A browser sign-in between the authorize page and the code exchange.
struct FlowState
{
    QString id;
    QString provider;
    QString codeChallenge;
    QString codeChallengeMethod; // "s256" or "plain"
    QString redirectTo;
    QString userId;              // set once signed in
    std::optional<qint64> codeIssuedAt;
    qint64 createdAt = 0;
};

struct RefreshOutcome
{
    enum class Kind { Rotated, NotFound, Reused };
    Kind kind = Kind::NotFound;
    QString sessionId;
    QString userId;
    QString refreshToken; // the new one when Rotated
};

// The accounts side of the database: users, sessions, refresh tokens and browser sign-ins.
// Secrets (refresh tokens, sign-in codes) are kept only as SHA-256 digests.
//
// Each route of sign-in keeps its own: a coding tool's browser sign-in and its sessions carry
// the tool's client ("mcp:" and the SHA-256 of its client id), the app's carry none. A code is
// exchanged, and a refresh token renewed, only for the client it was issued to; for any other
// it is as unknown, and left as it is.
class AuthStore
{
public:
    enum class Failure { EmailTaken, Database };

    explicit AuthStore(ServiceDatabase &db);

    std::optional<UserRecord> userByEmail(const QString &email) const;
    std::optional<UserRecord> userById(const QString &id) const;
    // The account and its "profiles" row, in one transaction. The username is the requested
    // one when it is free, otherwise a temporary "vorlar-…" name.
    std::expected<UserRecord, Failure> createUser(const QString &email, const QString &passwordHash,
                                                  const QJsonObject &metadata, const QString &username);
    std::expected<UserRecord, Failure> updateUser(const QString &id, const std::optional<QString> &email,
                                                  const std::optional<QString> &passwordHash,
                                                  const std::optional<QJsonObject> &metadata);

    // The client of a coding tool's sign-ins and sessions.
    static QString toolClient(const QString &clientId);

    // A new session (of `client`; empty: the app's own) and its first refresh token.
    std::optional<std::pair<QString, QString>> startSession(const QString &userId, const QString &client = {});
    bool sessionIsActive(const QString &sessionId, const QString &userId) const;
    void endSession(const QString &sessionId);
    // Every session of the user, or every one but `keep`.
    void endSessions(const QString &userId, const QString &keep = {});
    // Spends a refresh token of `client`'s session: a fresh one for its session, or the session
    // ended on reuse.
    RefreshOutcome rotate(const QString &refreshToken, const QString &client = {});

    std::optional<QString> createFlow(const QString &provider, const QString &challenge, const QString &method,
                                      const QString &redirectTo);
    std::optional<FlowState> flow(const QString &id) const;
    // Signs the flow in and gives its one-time code.
    std::optional<QString> issueCode(const QString &flowId, const QString &userId);
    // The flow of a code issued for `client` (empty: an app sign-in), removed so that the code
    // works once.
    std::optional<FlowState> takeFlowByCode(const QString &code, const QString &client = {});
    void removeFlow(const QString &id);
    void removeFlowsBefore(qint64 micros);

private:
    QString freeUsername(const QString &requested) const;
    std::optional<QString> newRefreshToken(const QString &sessionId);

    ServiceDatabase &m_db;
};
