#pragma once

#include "MotionUploadDetails.h"
#include "MotionUploadResult.h"
#include "MotionUploadStage.h"
#include "TrimSheetPorts.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>

class RecordingFile;

// One upload of a trimmed recording: writes the kept range to a temporary clip
// ("vorla-upload-<UUID>.mov"), hands it to the upload service, adds the new design to the
// chosen collections, tells the library and records the run's events. The job belongs to the
// ports' long-lived owner, not to the sheet that started it: a hidden or closed sheet leaves it
// running to its end, and the sheet only listens to its signals. It holds the recording's file
// while it reads it, removes its temporary clip however it ends, and deletes itself afterwards.
class MotionUploadJob : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        std::shared_ptr<RecordingFile> recording;
        qint64 start = 0; // 1/600 s
        qint64 end = 0;
        double cover = 0; // seconds from `start`
        MotionUploadDetails details;
        QList<QUuid> collections;
        QString mode;               // the recording's mode, as it came
        MotionUploadStage stage;    // the stage before the first report
    };

    static QString exportFailedMessage() { return QStringLiteral("Couldn’t prepare the clip. Please try again."); }

    // A job under `ports.jobOwner`; it runs once start() is called, so that its listeners can
    // connect first.
    static QPointer<MotionUploadJob> create(TrimSheetPorts ports, Request request);
    void start();

    // "vorla-upload-<upper-case UUID>.mov" in `folder`.
    static QString temporaryClipPath(const QString &folder, const QUuid &id);

Q_SIGNALS:
    // The clip is written and goes to the service now.
    void exported();
    // Writing the clip failed; the job has ended.
    void exportFailed(QString message);
    void stageChanged(MotionUploadStage stage);
    void succeeded(MotionUploadResult result);
    // The service's message (or the error's text); the job has ended.
    void failed(QString message);

private:
    MotionUploadJob(TrimSheetPorts ports, Request request);

    static QCoro::Task<> run(QPointer<MotionUploadJob> job, TrimSheetPorts ports, Request request);
    static QCoro::Task<> finish(QPointer<MotionUploadJob> job, TrimSheetPorts ports, Request request,
                                MotionUploadResult result);

    TrimSheetPorts m_ports;
    Request m_request;
    bool m_started = false;
};
