#pragma once

#include "Clock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Finds the provider's own sign-in page behind the backend's authorize address, so that the
// browser opens it directly without the backend's redirect hop. The probe is one GET that never
// follows a redirect and gives up after `timeout`; only an https page on the provider's known
// sign-in host is accepted. Any other outcome gives nothing and the authorize address is used.
class ProviderUrlResolver : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds timeout{10};
    // The sign-in hosts of Google's accounts and of Apple's ID.
    static constexpr auto googleSignInHost = "accounts.google.com";
    static constexpr auto appleSignInHost = "appleid.apple.com";

    explicit ProviderUrlResolver(Clock *clock, QObject *parent = nullptr);

    // resolveProviderURL
    QCoro::Task<std::optional<QUrl>> resolve(QUrl authorizeUrl);

    // The rule applied to the probe's answer.
    static std::optional<QUrl> providerLocation(int status, const QByteArray &location);

private:
    QCoro::Task<> abortAfterTimeout(QPointer<QNetworkReply> reply, CancelToken token);

    Clock *m_clock;
    QNetworkAccessManager *m_network;
};
