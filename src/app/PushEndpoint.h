#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// The service's push API, "/api/push" on the web host: registering this device's push token for
// the signed-in account (POST), reading back whether reminders are on for this device (GET) and
// removing the device's registration (DELETE, authenticated by the device id and secret alone).
//
// Bodies are compact JSON with the members in a fixed order. Requests time out after 10 s and
// follow redirects only within the same origin, since they carry a token or the device secret.
// Nothing about a request is logged.
class PushEndpoint
{
public:
    static constexpr std::chrono::milliseconds timeout{10'000};

    enum class Outcome { success, rejected, unreachable };

    struct Subscription
    {
        QString token;
        QString environment = QStringLiteral("production");
    };

    // The body of a registration.
    struct Registration
    {
        QString deviceID;
        QString deviceSecret;
        QString platform = QStringLiteral("macos");
        Subscription subscription;
        int utcOffsetMinutes = 0;
        bool enable = false;

        QByteArray encode() const;
    };

    // The body of a removal.
    struct Removal
    {
        QString deviceID;
        QString deviceSecret;

        QByteArray encode() const;
    };

    // The answer to the settings request.
    struct Settings
    {
        struct Endpoint
        {
            bool growthEnabled = false;
        };
        std::optional<Endpoint> endpoint;

        // nullopt when the body is not such an answer (no JSON object, a member of the wrong type,
        // an endpoint without growth_enabled).
        static std::optional<Settings> decode(const QByteArray &body);
        bool growthEnabled() const { return endpoint && endpoint->growthEnabled; }
    };

    PushEndpoint(const QUrl &webHost, QNetworkAccessManager *network);

    // The web host with the path "/api/push", no query and no fragment.
    QUrl url() const { return m_url; }
    // url() with the device id as the query item "device_id".
    QUrl settingsUrl(const QString &deviceID) const;

    // 200 is success; any other status, or an answer that is not HTTP, is rejected.
    QCoro::Task<Outcome> sendRegistration(Registration registration, QString accessToken) const;
    // growth_enabled (false without an endpoint); nullopt when unreachable, answered with a status
    // other than 2xx, or undecodable.
    QCoro::Task<std::optional<bool>> fetchSettings(QString deviceID, QString accessToken) const;
    // 200 is success, as for a registration. Carries no Authorization header.
    QCoro::Task<Outcome> sendRemoval(Removal removal) const;

private:
    struct Reply
    {
        bool answered = false; // false: no response (no connection, time-out, cancellation)
        std::optional<int> status; // none: the response was not HTTP
        QByteArray body;
    };
    QNetworkRequest request(const QUrl &url) const;
    QCoro::Task<Reply> send(QNetworkRequest request, QByteArray method, QByteArray body) const;
    static Outcome outcomeOf(const Reply &reply);

    QUrl m_url;
    QPointer<QNetworkAccessManager> m_network;
};
