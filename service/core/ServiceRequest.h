#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

using QueryItems = QList<QPair<QString, QString>>;

// One HTTP request as an endpoint sees it.
struct ServiceRequest
{
    QByteArray method;   // "GET", "HEAD", "POST", …
    QString path;        // decoded path, without the query
    QByteArray rawPath;  // the path as sent (percent-encoded)
    QByteArray rawQuery; // the query as sent (percent-encoded)
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The query's items, decoded, in the order sent.
    QueryItems queryItems() const { return decodeForm(rawQuery); }
    QString queryValue(const QString &key) const;

    // "a=1&b=x%20y" (or a form body) → [("a","1"),("b","x y")]; "+" is a space.
    static QueryItems decodeForm(QByteArrayView encoded);
};
