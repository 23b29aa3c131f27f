#pragma once

#include <QString>
#include <QVariantMap>

// A connected phone or tablet the recorder can record.
struct RecordingDevice
{
    QString id;
    QString name;
    bool isPad = false;

    // A device is a tablet when its name or its model says "iPad", in any letter case.
    static RecordingDevice from(const QString &id, const QString &name, const QString &model);

    // {id, name, isPad} for the views.
    QVariantMap toVariant() const;

    friend bool operator==(const RecordingDevice &, const RecordingDevice &) = default;
};
