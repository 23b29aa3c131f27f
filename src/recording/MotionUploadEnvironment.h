#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AuthClient;
class Clock;
class QNetworkAccessManager;
struct ServiceEndpoints;

// Where a motion upload goes and what it signs with: the web API's host, the storage origin
// of the resumable upload, the project's anonymous key, the session's access token and the
// clock its waits run on.
struct MotionUploadEnvironment
{
    // The access token of the signed-in session; empty without one; none when the session
    // changed while the token was renewed.
    using AccessTokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;

    QPointer<QNetworkAccessManager> network;
    QUrl webHost;
    QUrl storageOrigin; // empty: no storage address could be formed
    QString anonKey;
    AccessTokenProvider accessToken;
    Clock *clock = nullptr;

    // The storage origin for `endpoints`: VORLA_BACKEND_STORAGE_URL when set; otherwise the
    // backend project URL, its host moved from the project domain to the storage domain when
    // it lies in the project domain (any other host, such as a local service, serves storage
    // itself).
    static QUrl storageOriginFor(const ServiceEndpoints &endpoints);

    // The application's: its configured endpoints, the system clock and `auth`'s session.
    static MotionUploadEnvironment standard(AuthClient *auth);
};
