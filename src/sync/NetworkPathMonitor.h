#pragma once

#include <QObject>

// Watches whether the computer has a usable network path. After start() it reports the
// current state and then every change through pathUpdated(); cancel() stops the reports.
class NetworkPathMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    void pathUpdated(bool satisfied);
};
