#pragma once

#include "AlertPresenter.h"
#include "AnalyticsEvent.h"
#include "Collection.h"
#include "FinishedRecording.h"
#include "MotionUploadJob.h"
#include "MotionUploadResult.h"
#include "MotionUploadStage.h"
#include "TaskHandle.h"
#include "TrimClipDetails.h"
#include "TrimPlayhead.h"
#include "TrimSheetPorts.h"
#include "TrimUploadProgress.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantList>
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
class TrimSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FinishedRecording recording READ recording WRITE setRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    // Where the sheet asks before it throws a recording away (the window's presenter).
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY alertsChanged)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stepChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double start READ start NOTIFY rangeChanged)
    Q_PROPERTY(double end READ end NOTIFY rangeChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY rangeChanged)
    // The trim step's playhead, playing state and filmstrip.
    Q_PROPERTY(TrimPlayhead *playhead READ playhead CONSTANT)
    Q_PROPERTY(double aspect READ aspect NOTIFY aspectChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY enablingChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY enablingChanged)
    Q_PROPERTY(QString outcome READ outcome NOTIFY outcomeChanged)
    Q_PROPERTY(double cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(QImage coverImage READ coverImage NOTIFY coverImageChanged)
    Q_PROPERTY(QVariantList collectionItems READ collectionItems NOTIFY doneChanged)
    Q_PROPERTY(double clipBoxWidth READ clipBoxWidth NOTIFY aspectChanged)
    Q_PROPERTY(double clipBoxHeight READ clipBoxHeight NOTIFY aspectChanged)
    Q_PROPERTY(bool canUpload READ canUpload NOTIFY enablingChanged)
    Q_PROPERTY(QString collectionsLabel READ collectionsLabel NOTIFY doneChanged)
    Q_PROPERTY(double thumbnailWidth READ thumbnailWidth NOTIFY aspectChanged)
    Q_PROPERTY(bool showsCheck READ showsCheck NOTIFY showsCheckChanged)
    Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY doneChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY doneChanged)
    Q_PROPERTY(QUrl shareUrl READ shareUrl NOTIFY doneChanged)
    Q_PROPERTY(double coverBoxWidth READ coverBoxWidth NOTIFY aspectChanged)
    Q_PROPERTY(double coverBoxHeight READ coverBoxHeight NOTIFY aspectChanged)
    // The details step's name, platform, kind of work, source and visibility.
    Q_PROPERTY(TrimClipDetails *details READ details CONSTANT)
    // The uploading step's stage and reading texts.
    Q_PROPERTY(TrimUploadProgress *uploading READ uploading CONSTANT)
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY stepChanged)
    Q_PROPERTY(QString savedFileName READ savedFileName NOTIFY stepChanged)

public:
    enum class Step { trim, details, uploading, done, saved };
    Q_ENUM(Step)

    static constexpr double minClip = 1;
    static constexpr double maxClip = 30;
    static constexpr int filmstripFrames = 10;
    static constexpr int filmstripEdge = 240;
    static constexpr int coverEdge = 900;
    static constexpr qint64 checkDelayMs = 950;
    static constexpr qint64 recordAnotherDelayMs = 350;

    // A sheet on the application's ports; QML sets `recording` before it appears.
    explicit TrimSheetModel(QObject *parent = nullptr);
    TrimSheetModel(TrimSheetPorts ports, FinishedRecording recording, QObject *parent = nullptr);
    ~TrimSheetModel() override;

    const FinishedRecording &recording() const { return m_recording; }
    void setRecording(const FinishedRecording &recording);
    QString username() const { return m_username; }
    void setUsername(const QString &username);

    Step step() const { return m_step; }
    QString stepName() const { return stepName(m_step); }
    static QString stepName(Step step);
    QString title() const;
    QString subtitle() const;

    double duration() const { return m_duration; }
    double start() const { return m_start; }
    double end() const { return m_end; }
    // "0:02.0 – 0:09.5  ·  7.5 s".
    QString rangeText() const;
    TrimPlayhead *playhead() const { return m_playhead; }
    double aspect() const { return m_aspect; }
    bool isWorking() const { return m_isWorking; }
    QString error() const { return m_error; }
    bool canSave() const { return !m_isWorking && m_duration > 0; }
    bool canGoNext() const { return canSave(); }
    QString outcome() const { return m_outcome; }
    double cover() const { return m_cover; }
    QImage coverImage() const { return m_coverImage; }

    // The details step.
    TrimClipDetails *details() const { return m_details; }
    // The Collections menu: {id, name, chosen} per collection, in list order.
    QVariantList collectionItems() const;
    Q_INVOKABLE void setCollectionChosen(const QString &id, bool chosen);
    // The uploading step's clip: at most 292 wide and 340 high.
    double clipBoxWidth() const;
    double clipBoxHeight() const;
    // Upload: nothing running and a name that is more than spaces and tabs.
    bool canUpload() const;
    // The chosen collections that are in `collections`: "None", the one's name, or "2 collections".
    QString collectionsLabel() const;
    // The clip thumbnail: 96 high, aspect × 96 wide within 54 to 170.
    double thumbnailWidth() const;
    const QList<Collection> &collections() const { return m_collections; }
    void setCollections(const QList<Collection> &collections);
    const QSet<QUuid> &chosenCollections() const { return m_chosenCollections; }
    void setChosenCollections(const QSet<QUuid> &chosen);

    // The uploading step.
    TrimUploadProgress *uploading() const { return m_uploading; }

    // The done step.
    const std::optional<MotionUploadResult> &result() const { return m_result; }
    bool showsCheck() const { return m_showsCheck; }
    QString doneTitle() const;
    QString doneText() const;
    // The public link of the upload; empty without a username.
    QUrl shareUrl() const;
    double coverBoxWidth() const;
    double coverBoxHeight() const;
    // The saved step.
    QString savedPath() const { return m_savedPath; }
    QString savedFileName() const;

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
    void durationChanged();
    void rangeChanged();
    void aspectChanged();
    void isWorkingChanged();
    void errorChanged();
    void enablingChanged();
    void outcomeChanged();
    void coverChanged();
    void coverImageChanged();
    void showsCheckChanged();
    void doneChanged();
    // The presenter closes the sheet.
    void dismissRequested();
    // After Next: the name field takes the keyboard.
    void nameFocusRequested();

private:
    void setStep(Step step);
    void setDuration(double duration);
    void setAspect(double aspect);
    void setIsWorking(bool working);
    void setError(const QString &error);
    void setOutcome(const QString &outcome);
    void setCover(double cover);
    void setShowsCheck(bool shows);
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
    static QCoro::Task<> revealCheckLater(QPointer<TrimSheetModel> model, Clock *clock, CancelToken token);
    static QCoro::Task<> recordAnotherLater(Clock *clock, std::function<void()> recordAnother);

    static QCoro::Task<> confirmDiscard(QPointer<TrimSheetModel> model, QPointer<AlertPresenter> alerts);

    TrimSheetPorts m_ports;
    QPointer<AlertPresenter> m_alerts;
    FinishedRecording m_recording;
    std::shared_ptr<RecordingFile> m_file;
    QString m_username;
    bool m_appeared = false;
    bool m_disappeared = false;

    Step m_step = Step::trim;
    double m_duration = 0;
    double m_start = 0;
    double m_end = 0;
    double m_aspect = 16.0 / 9.0;
    bool m_isWorking = false;
    QString m_error;
    double m_cover = 0;
    QList<Collection> m_collections;
    QSet<QUuid> m_chosenCollections;
    QImage m_coverImage;
    bool m_showsCheck = false;
    QString m_outcome;
    bool m_flowStarted = false;
    std::optional<MotionUploadResult> m_result;
    QString m_savedPath;
    TaskHandle m_checkTask;
    QPointer<MotionUploadJob> m_job;
    TrimPlayhead *m_playhead;
    TrimClipDetails *m_details;
    TrimUploadProgress *m_uploading;
};
