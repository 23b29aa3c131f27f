#pragma once

#include "CancelToken.h"
#include "MotionUploadError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>

#include <expected>

class QNetworkAccessManager;

// One HTTP answer of the web API or of storage, whatever its status.
struct MotionHttpAnswer
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
    bool hasHeader(const QByteArray &name) const;
};

// Sends one request of the motion upload. A write (POST, PATCH) reaches the server at most
// once; an answer cut short counts as a network error; giving up (`cancel`) ends the wait at
// once. No header, token or address goes into an error text.
namespace MotionHttp {

QCoro::Task<std::expected<MotionHttpAnswer, MotionUploadError>> send(QPointer<QNetworkAccessManager> network,
                                                                     QNetworkRequest request, QByteArray method,
                                                                     QByteArray body, CancelToken cancel);

} // namespace MotionHttp
