#pragma once

#include "ServiceResponse.h"

#include <QString>

// A failed storage request, answered as the storage API does:
// {"statusCode":"413","error":"Payload too large","code":"EntityTooLarge","message":"…"}.
struct StorageError
{
    int status = 400;
    QString error;
    QString code;
    QString message;

    static StorageError make(int status, QString error, QString code, QString message);
    static StorageError notFound();
    static StorageError invalidKey();
    static StorageError unauthorized(const QString &message);
    static StorageError duplicate();
    static StorageError tooLarge();
    static StorageError unsupportedType(const QString &contentType);
    static StorageError internal(const QString &message);
    // 507: the disk has no room for the file or its record.
    static StorageError outOfSpace();

    ServiceResponse toResponse() const;
};
