#include "ServiceResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ServiceResponse ServiceResponse::json(const QJsonValue &value, int status)
{
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return bytes(body, "application/json; charset=utf-8", status);
}

ServiceResponse ServiceResponse::bytes(QByteArray body, QByteArray contentType, int status)
{
    ServiceResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.append({"Content-Type", std::move(contentType)});
    return response;
}

ServiceResponse ServiceResponse::pieces(QByteArrayList pieces, QByteArray contentType, int status)
{
    ServiceResponse response = bytes({}, std::move(contentType), status);
    response.bodyPieces = std::move(pieces);
    return response;
}

qint64 ServiceResponse::bodySize() const
{
    if (file)
        return file->length;
    qint64 size = body.size();
    for (const QByteArray &piece : bodyPieces)
        size += piece.size();
    return size;
}

ServiceResponse ServiceResponse::empty(int status)
{
    ServiceResponse response;
    response.status = status;
    return response;
}

ServiceResponse ServiceResponse::html(const QString &page, int status)
{
    ServiceResponse response = bytes(page.toUtf8(), "text/html; charset=utf-8", status);
    response.withHeader("Cache-Control", "no-store")
        .withHeader("X-Frame-Options", "DENY")
        .withHeader("Referrer-Policy", "no-referrer")
        .withHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    return response;
}

ServiceResponse ServiceResponse::htmlWithImages(const QString &page, int status)
{
    ServiceResponse response = html(page, status);
    for (auto &[name, value] : response.headers) {
        if (name == "Content-Security-Policy")
            value = "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'";
    }
    return response;
}

ServiceResponse ServiceResponse::filePart(FilePart part, QByteArray contentType, int status)
{
    ServiceResponse response = bytes({}, std::move(contentType), status);
    response.file = std::move(part);
    return response;
}

ServiceResponse ServiceResponse::redirect(const QUrl &location, int status)
{
    ServiceResponse response = empty(status);
    response.withHeader("Location", location.toEncoded()).withHeader("Cache-Control", "no-store");
    return response;
}

ServiceResponse &ServiceResponse::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

QByteArray ServiceResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
