#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// What an endpoint answers: bytes, or a part of a file that the server streams.
struct ServiceResponse
{
    struct FilePart
    {
        QString path;
        qint64 offset = 0;
        qint64 length = 0;
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A long body in blocks sent one after another (`body` is then empty): joined into one
    // block, a long answer would go into memory touched for the first time, which costs more
    // than writing it.
    QByteArrayList bodyPieces;
    std::optional<FilePart> file; // when set, the body is these bytes of the file

    qint64 bodySize() const;

    static ServiceResponse json(const QJsonValue &value, int status = 200);
    static ServiceResponse bytes(QByteArray body, QByteArray contentType, int status = 200);
    static ServiceResponse pieces(QByteArrayList pieces, QByteArray contentType, int status = 200);
    static ServiceResponse empty(int status = 204);
    static ServiceResponse html(const QString &page, int status = 200);
    // A page that may show images of this service.
    static ServiceResponse htmlWithImages(const QString &page, int status = 200);
    static ServiceResponse filePart(FilePart part, QByteArray contentType, int status = 200);
    static ServiceResponse redirect(const QUrl &location, int status = 302);

    ServiceResponse &withHeader(QByteArray name, QByteArray value);
    QByteArray header(QByteArrayView name) const;
};
