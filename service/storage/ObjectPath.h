#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An object's name inside a bucket, checked piece by piece so that it can only ever name a
// file below the bucket's folder: no empty, "." or ".." piece, no separator or control
// character inside a piece (encoded or not), at most 1024 bytes.
struct ObjectPath
{
    QStringList segments;

    QString name() const { return segments.join(QLatin1Char('/')); }
    // The first piece: the folder of the account that owns the object.
    QString folder() const { return segments.value(0); }
    // The account whose folder an object of this name lies in (the first piece, as a stored
    // uuid); none for a name of fewer than two pieces, which is no object in a folder but
    // would take the folder's own place.
    std::optional<QString> owner() const;

    // From the percent-encoded path as sent ("a/b%20c.png"); a leading "/" is dropped.
    static std::optional<ObjectPath> fromEncoded(QByteArrayView encoded);
    // From a name already decoded ("a/b c.png"), as in a JSON body or upload metadata.
    static std::optional<ObjectPath> fromName(QStringView name);
    static bool isValidSegment(QStringView segment);
};
