#include "StorageError.h"

#include <QJsonObject>

StorageError StorageError::make(int status, QString error, QString code, QString message)
{
    return {status, std::move(error), std::move(code), std::move(message)};
}

StorageError StorageError::notFound()
{
    return make(404, QStringLiteral("not_found"), QStringLiteral("NoSuchKey"), QStringLiteral("Object not found"));
}

StorageError StorageError::invalidKey()
{
    return make(400, QStringLiteral("Invalid Input"), QStringLiteral("InvalidKey"),
                QStringLiteral("The object path is not valid: no empty, \".\" or \"..\" pieces, no separators inside a piece."));
}

StorageError StorageError::unauthorized(const QString &message)
{
    return make(403, QStringLiteral("Unauthorized"), QStringLiteral("AccessDenied"), message);
}

StorageError StorageError::duplicate()
{
    return make(409, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"), QStringLiteral("The resource already exists"));
}

StorageError StorageError::tooLarge()
{
    return make(413, QStringLiteral("Payload too large"), QStringLiteral("EntityTooLarge"),
                QStringLiteral("The object exceeded the maximum allowed size"));
}

StorageError StorageError::unsupportedType(const QString &contentType)
{
    return make(415, QStringLiteral("invalid_mime_type"), QStringLiteral("InvalidMimeType"),
                QStringLiteral("mime type %1 is not supported").arg(contentType.left(80)));
}

StorageError StorageError::internal(const QString &message)
{
    return make(500, QStringLiteral("Internal"), QStringLiteral("InternalError"), message);
}

StorageError StorageError::outOfSpace()
{
    return make(507, QStringLiteral("Insufficient Storage"), QStringLiteral("InsufficientStorage"),
                QStringLiteral("The disk is full, so the file was not stored."));
}

ServiceResponse StorageError::toResponse() const
{
    return ServiceResponse::json(QJsonObject{{QStringLiteral("statusCode"), QString::number(status)},
                                             {QStringLiteral("error"), error},
                                             {QStringLiteral("code"), code},
                                             {QStringLiteral("message"), message}},
                                 status);
}
