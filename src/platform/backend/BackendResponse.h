#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>

#include <optional>

// A successful (2xx) backend answer.
struct BackendResponse
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QJsonValue json;          // the parsed body; Undefined when empty or not JSON
    QJsonArray rows;          // the body when it is a JSON array of rows
    QJsonObject object;       // the row of a single-object read, or the body when it is an object
    std::optional<qint64> count; // total from Content-Range when an exact count was asked for

    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
};
