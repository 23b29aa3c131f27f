#pragma once

#include "AlertPresenter.h"
#include "AnalyticsEvent.h"
#include "Collection.h"
#include "FinishedRecording.h"
#include "MotionUploadJob.h"
#include "MotionUploadResult.h"
#include "TaskHandle.h"
#include "TrimClip.h"
#include "TrimClipDetails.h"
#include "TrimCollectionChoice.h"
#include "TrimOutcome.h"
#include "TrimPlayhead.h"
#include "TrimSheetActions.h"
#include "TrimSheetPorts.h"
#include "TrimUploadProgress.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class RecordingFile;

// The recording trim sheet: one finished recording, the part of it the user keeps, and the
// steps from trimming to a saved or uploaded clip.
//
// Steps: trim → (Save to Videos) saved, or trim → (Next) details ⇄ (Back) trim; details →
// uploading → done, a failed upload returning to details. Every close goes through
// handleDisappear(), which records an abandoned sheet, stops the player and lets go of the
// recording's file. What outlives the sheet: a running Save to Videos (it finishes, and the
// recording's file is removed once it is no longer read) and the "Record another" delay.
// What each area of the sheet shows lives in a part the sheet owns and drives (`clip`,
// `playhead`, `actions`, `details`, `collections`, `uploading`, `outcome`); QML reads them as
// `model.clip.rangeText` and calls the sheet for what the user does.
class TrimSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FinishedRecording recording READ recording WRITE setRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    // Where the sheet asks before it throws a recording away (the window's presenter).
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY alertsChanged)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stepChanged)
    // The clip's length, kept range, cover and shape.
    Q_PROPERTY(TrimClip *clip READ clip CONSTANT)
    // The trim step's playhead, playing state and filmstrip.
    Q_PROPERTY(TrimPlayhead *playhead READ playhead CONSTANT)
    // Whether something runs, the last error, and which buttons may be pressed.
    Q_PROPERTY(TrimSheetActions *actions READ actions CONSTANT)
    // The details step's name, platform, kind of work, source and visibility.
    Q_PROPERTY(TrimClipDetails *details READ details CONSTANT)
    // The details step's Collections menu.
    Q_PROPERTY(TrimCollectionChoice *collections READ collections CONSTANT)
    // The uploading step's stage and reading texts.
    Q_PROPERTY(TrimUploadProgress *uploading READ uploading CONSTANT)
    // The saved file, or the uploaded design with its check mark, texts and link.
    Q_PROPERTY(TrimOutcome *outcome READ outcome CONSTANT)

public:
    // Where the sheet is; QML compares `model.step === TrimSheetModel.Step.Trim`.
    enum class Step { Trim, Details, Uploading, Done, Saved };
    Q_ENUM(Step)

    static constexpr double minClip = 1;
    static constexpr double maxClip = 30;
    static constexpr int filmstripFrames = 10;
    static constexpr int filmstripEdge = 240;
    static constexpr int coverEdge = 900;
    static constexpr qint64 recordAnotherDelayMs = 350;

    // A sheet on the application's ports; QML sets `recording` before it appears.
    explicit TrimSheetModel(QObject *parent = nullptr);
    TrimSheetModel(TrimSheetPorts ports, FinishedRecording recording, QObject *parent = nullptr);
    ~TrimSheetModel() override;

    const FinishedRecording &recording() const { return m_recording; }
    void setRecording(const FinishedRecording &recording);
    QString username() const { return m_outcome->username(); }
    void setUsername(const QString &username);

    Step step() const { return m_step; }
    // The step as the analytics events name it: "trim", "details", "uploading", "done" or "saved".
    static QString stepName(Step step);
    QString title() const;
    QString subtitle() const;

    // The sheet's parts.
    TrimClip *clip() const { return m_clip; }
    TrimPlayhead *playhead() const { return m_playhead; }
    TrimSheetActions *actions() const { return m_actions; }
    TrimClipDetails *details() const { return m_details; }
    TrimCollectionChoice *collections() const { return m_collections; }
    TrimUploadProgress *uploading() const { return m_uploading; }
    TrimOutcome *outcome() const { return m_outcome; }

    // The first time the sheet shows: loads the clip.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void attachVideoOutput(QObject *output);

    // The trim step.
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setRange(double start, double end);
    Q_INVOKABLE void continueToDetails();
    Q_INVOKABLE void saveToVideos();
    // The details step.
    Q_INVOKABLE void goBack();
    // Writes the kept range to a temporary clip and uploads it (a MotionUploadJob that the
    // ports' owner keeps); the sheet follows the run while it lives.
    Q_INVOKABLE void upload();
    MotionUploadJob *job() const { return m_job; }
    // The done and saved steps.
    Q_INVOKABLE void openResult();
    Q_INVOKABLE void recordAnother();
    Q_INVOKABLE void trackShared();
    Q_INVOKABLE void showInFileManager();

    // Asks the presenter to take the sheet down (Hide, Done).
    Q_INVOKABLE void close();
    // Discard: asks whether to throw the recording away, and takes the sheet down when the
    // user says so (at once without a presenter to ask with).
    Q_INVOKABLE void discard();
    AlertPresenter *alerts() const { return m_alerts; }
    void setAlerts(AlertPresenter *alerts);
    // The sheet has gone, whatever closed it. Runs once.
    Q_INVOKABLE void handleDisappear();

    // The upload run's end: the done step with its result.
    void showDone(const MotionUploadResult &result);

    // The file Save to Videos writes at `now` into `folder`: "Vorla recording 2026-03-07 at
    // 09.05.07.mov", or " 2", " 3"… before ".mov" while that name is taken.
    static QString savePath(const QString &folder, const QDateTime &now);
    // The common rounding to tenths of the analytics properties (half away from zero).
    static double tenths(double seconds);

Q_SIGNALS:
    void recordingChanged();
    void usernameChanged();
    void alertsChanged();
    void stepChanged();
    // The presenter closes the sheet.
    void dismissRequested();
    // After Next: the name field takes the keyboard.
    void nameFocusRequested();

private:
    void setStep(Step step);
    void pausePlayer();
    void followPlayback(double seconds);
    void track(AnalyticsEvent event, QVariantMap properties);

    static QCoro::Task<> loadClip(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                  std::shared_ptr<RecordingFile> file);
    static QCoro::Task<> loadFrames(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                    std::shared_ptr<RecordingFile> file, double duration);
    static QCoro::Task<> renderCover(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                     std::shared_ptr<RecordingFile> file, double seconds);
    static QCoro::Task<> save(QPointer<TrimSheetModel> model, TrimSheetPorts ports,
                              std::shared_ptr<RecordingFile> file, QString path, qint64 start, qint64 end,
                              QVariantMap savedEvent);
    void savingEnded(const QString &path, bool saved);
    static QCoro::Task<> loadCollections(QPointer<TrimSheetModel> model,
                                         std::function<QCoro::Task<std::optional<QList<Collection>>>()> fetch);
    void uploadExported();
    void uploadExportFailed(const QString &message);
    void uploadSucceeded(const MotionUploadResult &result);
    void uploadFailed(const QString &message);
    static QCoro::Task<> recordAnotherLater(Clock *clock, std::function<void()> recordAnother);

    static QCoro::Task<> confirmDiscard(QPointer<TrimSheetModel> model, QPointer<AlertPresenter> alerts);

    TrimSheetPorts m_ports;
    QPointer<AlertPresenter> m_alerts;
    FinishedRecording m_recording;
    std::shared_ptr<RecordingFile> m_file;
    bool m_appeared = false;
    bool m_disappeared = false;
    bool m_flowStarted = false;
    Step m_step = Step::Trim;
    QPointer<MotionUploadJob> m_job;
    TrimClip *m_clip;
    TrimPlayhead *m_playhead;
    TrimClipDetails *m_details;
    TrimSheetActions *m_actions;
    TrimCollectionChoice *m_collections;
    TrimUploadProgress *m_uploading;
    TrimOutcome *m_outcome;
};
