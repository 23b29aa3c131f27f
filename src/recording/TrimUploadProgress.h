#pragma once

#include "MotionUploadStage.h"
#include "RecordingReadingStatus.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;

// The trim sheet's uploading step: the stage the upload run last reported, as the step shows
// it (its title, the row being worked on, row 0's "42%" and the bar), and the reading texts
// that turn while the clip is analysed. The trim sheet owns one and hands it each report.
class TrimUploadProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its upload progress")
    Q_PROPERTY(QString stageTitle READ stageTitle NOTIFY stageChanged)
    Q_PROPERTY(int currentUploadStep READ currentUploadStep NOTIFY stageChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY stageChanged)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY stageChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stageChanged)
    Q_PROPERTY(RecordingReadingStatus *readingStatus READ readingStatus CONSTANT)

public:
    explicit TrimUploadProgress(Clock *clock, QObject *parent = nullptr);

    const MotionUploadStage &stage() const { return m_stage; }
    // Each report of the upload run; analysis starts the reading texts over.
    void setStage(const MotionUploadStage &stage);
    // The sheet went: the reading texts stop.
    void stop();

    // Its title, the row being worked on (0 upload, 1 prepare playback, 2 pull out colours,
    // type and motion), row 0's "42%" while uploading, and the bar (0 to 1) while preparing or
    // uploading.
    QString stageTitle() const;
    int currentUploadStep() const;
    QString percentText() const;
    bool showsProgress() const;
    double progress() const;
    RecordingReadingStatus *readingStatus() const { return m_readingStatus; }

Q_SIGNALS:
    void stageChanged();

private:
    MotionUploadStage m_stage;
    RecordingReadingStatus *m_readingStatus;
};
