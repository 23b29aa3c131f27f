#pragma once

#include <QJsonObject>
#include <QString>

// One postgres_changes subscription of a realtime channel.
struct PostgresChangeFilter
{
    QString event = QStringLiteral("*"); // "*", "INSERT", "UPDATE", "DELETE"
    QString schema = QStringLiteral("public");
    QString table;
    QString filter; // "<column>=eq.<value>", empty for every row

    QJsonObject toJson() const;
};
