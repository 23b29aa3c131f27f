#pragma once

#include <QJsonObject>
#include <QString>

// A row change delivered by the realtime feed.
struct RealtimeChange
{
    QString type; // "INSERT", "UPDATE", "DELETE"
    QString schema;
    QString table;
    QString commitTimestamp;
    QJsonObject record;
    QJsonObject oldRecord;

    static RealtimeChange fromJson(const QJsonObject &data);
};
