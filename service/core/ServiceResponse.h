#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QUrl>

// What an endpoint answers.
struct ServiceResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static ServiceResponse json(const QJsonValue &value, int status = 200);
    static ServiceResponse bytes(QByteArray body, QByteArray contentType, int status = 200);
    static ServiceResponse empty(int status = 204);
    static ServiceResponse html(const QString &page, int status = 200);
    static ServiceResponse redirect(const QUrl &location, int status = 302);

    ServiceResponse &withHeader(QByteArray name, QByteArray value);
    QByteArray header(QByteArrayView name) const;
};
