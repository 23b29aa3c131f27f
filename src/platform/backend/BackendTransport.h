#pragma once

#include "BackendError.h"
#include "BackendRequest.h"
#include "BackendResponse.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

using BackendResult = std::expected<BackendResponse, BackendError>;

// Sends requests to the project: adds the API key and bearer token, applies the transfer
// time-out, refuses redirects to another origin and turns every failure into a BackendError.
//
// An answer counts only when it arrived whole: a body cut short or a connection lost fails the
// request as a retryable network error, whatever status came first. A request that is not
// idempotent (POST, PATCH) reaches the server at most once: when its connection breaks after
// it was sent, it fails instead of being sent again.
class BackendTransport : public QObject
{
    Q_OBJECT

public:
    // Gives the bearer token for a request: the session's access token, or empty without one;
    // none when the request must not go out (the session changed while its token was renewed).
    using AccessTokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;

    BackendTransport(QUrl projectUrl, QString anonKey, QObject *parent = nullptr);
    ~BackendTransport() override;

    QUrl projectUrl() const { return m_projectUrl; }
    QString anonKey() const { return m_anonKey; }

    void setAccessTokenProvider(AccessTokenProvider provider) { m_accessToken = std::move(provider); }
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_timeout; }

    // The absolute URL of a request (for callers that open it elsewhere, such as a browser).
    QUrl urlFor(const QString &encodedPath, const QString &encodedQuery = {}) const;

    QCoro::Task<BackendResult> send(BackendRequest request);

private:
    QCoro::Task<std::optional<QString>> bearerFor(const BackendRequest &request);
    QNetworkReply *start(QNetworkRequest netRequest, const BackendRequest &request);

    QUrl m_projectUrl;
    QString m_anonKey;
    AccessTokenProvider m_accessToken;
    std::chrono::milliseconds m_timeout{30'000};
    QNetworkAccessManager *m_network = nullptr;
};
