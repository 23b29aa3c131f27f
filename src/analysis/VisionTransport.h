#pragma once

#include "BackendError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <expected>

class QNetworkAccessManager;

// An answer to a request of the AI routes, whatever its status.
struct VisionHttpReply
{
    bool isHttp = true; // false: the answer carried no HTTP status
    int status = 0;
    QByteArray body;
};

using VisionHttpResult = std::expected<VisionHttpReply, BackendError>;

// Sends the JSON requests of the AI routes (the edge functions and OpenAI's chat completions):
// POST with a bearer token, a 60 s transfer time-out and no retry. A request carries a token
// or a key, so a redirect to another origin is never followed. Transport failures come back
// as BackendError (Network, Timeout, RedirectRefused); any HTTP answer comes back as it is.
// Nothing about a request (its body, its headers) is logged. GUI thread only.
class VisionTransport
{
public:
    static constexpr std::chrono::milliseconds timeout{60'000};

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Sends "Authorization: Bearer <bearer>", "Content-Type: application/json" and `extraHeaders`.
    static QCoro::Task<VisionHttpResult> postJson(QUrl url, QByteArray bearer, QByteArray body,
                                                  Headers extraHeaders = {});

private:
    static QNetworkAccessManager *network();
};
