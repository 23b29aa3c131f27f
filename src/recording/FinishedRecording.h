#pragma once

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// A kept recording: the movie file and what was recorded. The main window shows the trim sheet
// for it.
class FinishedRecording
{
    Q_GADGET
    QML_VALUE_TYPE(finishedRecording)
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QUrl url MEMBER url CONSTANT)
    Q_PROPERTY(bool isDevice MEMBER isDevice)
    Q_PROPERTY(QString mode MEMBER mode)
    Q_PROPERTY(double seconds MEMBER seconds)

public:
    QUuid id;
    QUrl url;
    bool isDevice = false;
    QString mode;
    double seconds = 0; // rounded to tenths
};
