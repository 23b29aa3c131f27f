#pragma once

#include "TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Clock;

// The uploading step's line while the video is analysed: four texts about the reading, one
// after the other every 2.2 s, stopping on the last. It follows the clock, not the analysis.
class RecordingReadingStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its reading status")
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(QString text READ text NOTIFY indexChanged)

public:
    static constexpr int stepMs = 2200;

    explicit RecordingReadingStatus(Clock *clock, QObject *parent = nullptr);
    ~RecordingReadingStatus() override;

    int index() const { return m_index; }
    QString text() const { return texts().at(m_index); }
    static QStringList texts();

    // From the first text again; stop() ends the steps.
    void start();
    void stop();

Q_SIGNALS:
    void indexChanged();

private:
    void setIndex(int index);
    static QCoro::Task<> advance(QPointer<RecordingReadingStatus> status, Clock *clock, CancelToken token);

    Clock *m_clock;
    int m_index = 0;
    TaskHandle m_steps;
};
