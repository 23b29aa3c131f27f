#pragma once

#include "CaptureAccess.h"
#include "DesignTokens.h"
#include "PortfolioProject.h"
#include "ProfileGenerationGate.h"
#include "SkillExportRequest.h"
#include "UploadCommit.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
Q_MOC_INCLUDE("AlertPresenter.h")
class AuthManager;
class CaptureOverlayPanel;
class Clock;
class CloudSyncService;
class CollectionService;
class DisplayFreezer;
class ImageFileChooser;
class LibraryStore;
class NotificationCenter;
class ProfileRegenerator;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
class QScreen;
class QWindow;
struct FrozenDisplay;
class SavedSamplesService;
class UserDefaults;

// Carries one design from the start of a capture or an upload until it is saved or abandoned:
// the flow's step (`state`) with what the step holds, the options of the upload in progress,
// the double-save guard, the error sentences the capture panel shows and the save itself.
// The application owns the one instance and links it to the stores at its setup. GUI thread
// only.
//
// Every setter notifies only when the value changes. A step carries a payload (the screenshot,
// the note, the review, the saved design); moving to another step notifies `stateChanged`, a
// new screenshot `screenshotChanged` and a new payload `payloadChanged`, also within the same
// step, so that a view never shows one image while a save uses another. Only the review
// editor's write-back of its edits (updateReview) is silent.
class CaptureManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the capture manager")
    // Views compare it by name: `captureManager.state === CaptureManager.CaptureState.idle`.
    Q_PROPERTY(CaptureState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY stateChanged)
    Q_PROPERTY(QImage screenshot READ screenshot NOTIFY screenshotChanged)
    Q_PROPERTY(UploadType uploadType READ uploadType NOTIFY uploadTypeChanged)
    Q_PROPERTY(QString extractionError READ extractionErrorText NOTIFY extractionErrorChanged)
    Q_PROPERTY(QString captureSaveError READ captureSaveErrorText NOTIFY captureSaveErrorChanged)
    Q_PROPERTY(bool isSavingCapture READ isSavingCapture NOTIFY isSavingCaptureChanged)
    Q_PROPERTY(QString uploadVia READ uploadVia NOTIFY uploadViaChanged)
    Q_PROPERTY(QString reviewName READ reviewName NOTIFY payloadChanged)
    Q_PROPERTY(QString reviewCategory READ reviewCategory NOTIFY payloadChanged)
    Q_PROPERTY(QStringList reviewTags READ reviewTags NOTIFY payloadChanged)
    Q_PROPERTY(bool reviewIsPublic READ reviewIsPublic NOTIFY payloadChanged)
    Q_PROPERTY(QString savedName READ savedName NOTIFY payloadChanged)
    Q_PROPERTY(QUrl shareURL READ shareURLValue NOTIFY payloadChanged)
    Q_PROPERTY(int batchProgress READ batchProgress NOTIFY batchProgressChanged)
    Q_PROPERTY(int batchTotal READ batchTotal NOTIFY batchTotalChanged)
    Q_PROPERTY(int batchQueueCount READ batchQueueCount NOTIFY batchQueueChanged)
    // The alerts of captures and imports (failures, refusals), shown by the manager's own
    // alert window.
    Q_PROPERTY(AlertPresenter *alerts READ alerts CONSTANT)

public:
    enum class CaptureState {
        idle,
        selecting,
        choosing,
        noting,
        extracting,
        reviewing,
        saved,
    };
    Q_ENUM(CaptureState)

    // What the upload becomes: a design of the user's library or an item of a portfolio project.
    enum class UploadType { inspiration, portfolio };
    Q_ENUM(UploadType)

    // What the reviewing step holds besides the screenshot: the token review editor's fields.
    struct Review
    {
        QString name;
        QString category;
        DesignTokens tokens;
        std::optional<QString> note;
        QStringList tags;
        std::optional<QUuid> projectID;
        bool isPublic = false;

        friend bool operator==(const Review &, const Review &) = default;
    };

    // What the saved step holds besides the screenshot. sampleID is the stored design (or, for
    // own work, the portfolio item); shareURL its public link when it has one.
    struct Saved
    {
        QString name;
        QUuid sampleID;
        std::optional<QUrl> shareURL;

        friend bool operator==(const Saved &, const Saved &) = default;
    };

    static constexpr auto onboardingWindowName = "onboarding";

    // The PNG bytes of a screenshot as a save uploads them; empty when it cannot be encoded.
    static QByteArray pngData(const QImage &image);

    // The sentences of a failed save.
    static QString imagePreparationFailedMessage();
    static QString saveFailedMessage();
    static QString collectionsFailedMessage();

    // On the system clock, the standard user defaults and the default notification center.
    explicit CaptureManager(QObject *parent = nullptr);
    CaptureManager(Clock &clock, UserDefaults &defaults, NotificationCenter &notifications,
                   QObject *parent = nullptr);
    ~CaptureManager() override;

    // MARK: The flow's step

    CaptureState state() const { return m_state; }
    // The state's name ("idle", "choosing", …), for the log.
    QString stateName() const;
    bool isIdle() const { return m_state == CaptureState::idle; }
    // The image of every step but idle and selecting.
    const QImage &screenshot() const { return m_screenshot; }
    // The note of the extracting step.
    const std::optional<QString> &extractingNote() const { return m_extractingNote; }
    const Review &review() const { return m_review; }
    const Saved &saved() const { return m_saved; }

    // Moves to `state` with `screenshot` as its only payload (idle and selecting drop it).
    void setState(CaptureState state, const QImage &screenshot = {});
    void setExtracting(const QImage &screenshot, const std::optional<QString> &note);
    void setReviewing(const QImage &screenshot, const Review &review);
    void setSaved(const QImage &screenshot, const Saved &saved);
    // The review editor writes its edited fields back before a save; silent, reviewing only.
    void updateReview(const Review &review);

    // MARK: Upload options and flags

    UploadType uploadType() const { return m_uploadType; }
    const std::optional<PortfolioProject> &selectedPortfolioProject() const { return m_selectedPortfolioProject; }
    // Notifies on every assignment.
    void setSelectedPortfolioProject(const std::optional<PortfolioProject> &project);
    const std::optional<QUuid> &activeProjectID() const { return m_activeProjectID; }
    void setActiveProjectID(const std::optional<QUuid> &id);
    const std::optional<QString> &preselectedCategoryName() const { return m_preselectedCategoryName; }
    void setPreselectedCategoryName(const std::optional<QString> &name);
    const std::optional<QUuid> &initialCollectionId() const { return m_initialCollectionId; }
    void setInitialCollectionId(const std::optional<QUuid> &id);
    const QSet<QUuid> &selectedCollectionIdsForSave() const { return m_selectedCollectionIdsForSave; }
    void setSelectedCollectionIdsForSave(const QSet<QUuid> &ids);
    const QString &uploadVia() const { return m_uploadVia; }
    void setUploadVia(const QString &via);

    const std::optional<QString> &extractionError() const { return m_extractionError; }
    void setExtractionError(const std::optional<QString> &message);
    const std::optional<QString> &captureSaveError() const { return m_captureSaveError; }
    void setCaptureSaveError(const std::optional<QString> &message);
    bool isSavingCapture() const { return m_isSavingCapture; }
    // The portfolio save of the review editor marks its own run here too.
    void setIsSavingCapture(bool saving);
    bool isAutoRegenerating() const { return m_isAutoRegenerating; }
    void setIsAutoRegenerating(bool running);

    const std::shared_ptr<UploadCommit> &uploadCommit() const { return m_uploadCommit; }
    const ProfileGenerationGate &extractionGate() const { return m_extractionGate; }
    // The analysis step begins the gate before it analyses (and does not without an id) and
    // finishes it with that id.
    std::optional<QUuid> beginExtraction();
    void finishExtraction(const QUuid &requestID);
    const QUuid &captureAttemptID() const { return m_captureAttemptID; }
    const QRectF &captureRect() const { return m_captureRect; }
    void setCaptureRect(const QRectF &rect);

    // A batch import: the images not yet started, those passed over, the batch's size and the
    // file name (without extension) of the one in progress.
    const QList<QUrl> &batchQueue() const { return m_batchQueue; }
    int batchQueueCount() const { return int(m_batchQueue.size()); }
    void setBatchQueue(const QList<QUrl> &queue);
    int batchProgress() const { return m_batchProgress; }
    void setBatchProgress(int progress);
    int batchTotal() const { return m_batchTotal; }
    void setBatchTotal(int total);
    const std::optional<QString> &batchFileNameHint() const { return m_batchFileNameHint; }
    void setBatchFileNameHint(const std::optional<QString> &hint);

    // The windows of a capture. The manager owns what it is given: closing the flow hides and
    // deletes them, but for its own overlay panels, which it keeps for the next capture.
    QList<QWindow *> overlayWindows() const;
    void setOverlayWindows(const QList<QWindow *> &windows);
    QWindow *flowWindow() const;
    void setFlowWindow(QWindow *window);

    // MARK: Links

    LibraryStore *libraryStore() const;
    void setLibraryStore(LibraryStore *store);
    CloudSyncService *cloudSyncService() const;
    void setCloudSyncService(CloudSyncService *service);
    SavedSamplesService *savedSamplesService() const;
    void setSavedSamplesService(SavedSamplesService *service);
    AuthManager *authManager() const;
    void setAuthManager(AuthManager *manager);
    // The service that files a saved design into collections; the shared one unless set.
    CollectionService *collectionService() const;
    void setCollectionService(CollectionService *service);

    // MARK: Windows and system services

    // The engine of the capture's own windows (overlays, flow window, alerts, file dialog);
    // the application hands in its own. Without one the manager makes one when it first needs
    // it.
    void setQmlEngine(QQmlEngine *engine);
    QQmlEngine *qmlEngine();
    // The view of each overlay panel; a plain region selector unless set. It is made with the
    // properties `manager`, `panel` (its CaptureOverlayPanel) and `frozenImage`.
    void setOverlayView(QQmlComponent *component);
    QQmlComponent *overlayView();
    // The capture panel shown in the flow window; a placeholder step unless set. It is made
    // with `captureManager`, `cloudSyncService`, `libraryStore`, `maxHeight` and `isEmbedded`.
    void setFlowView(QQmlComponent *component);
    // Where the screens' pixels come from, and whether this session allows reading them; the
    // running session's (the display server, or the desktop portal on Wayland) unless set.
    void setDisplayFreezer(std::unique_ptr<DisplayFreezer> freezer);
    void setCaptureAccess(const std::optional<CaptureAccess> &access);
    CaptureAccess captureAccess() const;
    AlertPresenter *alerts() const { return m_alerts; }
    ImageFileChooser *imageChooser();

    // Called when an import or capture is to go on in the main window's upload page.
    std::function<void()> presentInLibrary;
    // Rewrites the AI tools' skill files after a save; handed in by the application.
    SkillExport skillExport;

    // MARK: Operations

    // Readies the options of a new upload; only while idle and not saving.
    void prepareNewUpload(const std::optional<QUuid> &collectionId,
                          const std::optional<PortfolioProject> &project);
    // The upload-type chooser: choosing → noting with the same image.
    Q_INVOKABLE void chooseUploadType(UploadType type);
    // The noting step's "Back": noting → choosing, the portfolio project cleared.
    Q_INVOKABLE void backToChoosing();
    // The noting step's "Continue": noting → extracting with the trimmed note (none when empty).
    Q_INVOKABLE void continueFromNoting(const QString &note);
    // The review editor's "Analyze again": reviewing → extracting with the reviewing note.
    Q_INVOKABLE void analyzeAgain();
    // Abandons the flow; does nothing while a save runs.
    Q_INVOKABLE void closeFlow();
    // Closes the flow even during a save and forgets what the signed-out account chose.
    Q_INVOKABLE void resetForSignOut();
    void closeOverlays();
    // Shows the capture panel: in the main window when it takes the flow, else in a window of
    // its own.
    void presentCaptureFlow();
    // The capture panel's own window, near the top of the screen under the pointer; a second
    // call brings the open one forward.
    void showFlowWindow();
    // Brings the onboarding window forward, or asks the application to open it.
    void showSignIn();

    // MARK: Region capture

    // Starts a region screenshot for `surface` ("file_menu", "hotkey", …): freezes every
    // screen and covers each with an overlay panel.
    Q_INVOKABLE void startCapture(const QString &surface);
    // Makes an overlay panel for every screen ahead of the first capture, so that the shortcut
    // does not wait for the windows to be made.
    void prepareOverlays();
    // Covers each frozen display with an overlay panel, one kept from an earlier capture where
    // there is one: the panel under the pointer (else the first) at once, the others once it
    // has drawn its first frame, so that the picture a user waits for does not also wait for
    // the other screens.
    void showOverlays(const QList<FrozenDisplay> &displays);
    // An overlay view's release: crops `selection` (view coordinates) from the screen's frozen
    // image drawn over `bounds` and moves the flow on to choosing.
    Q_INVOKABLE void captureSelection(const QImage &frozenImage, const QRectF &selection, const QRectF &bounds);
    // Whether a selection of that size is captured on release (else the capture is cancelled).
    Q_INVOKABLE bool isLargeEnoughSelection(qreal width, qreal height) const;
    // Plays the capture confirmation over `selection` (in `screen`'s coordinates) and presents
    // the capture panel 0.66 s later, if the flow is then still choosing this capture. With no
    // screen, reduced motion, no see-through windows or a selection of 24 or less either way,
    // presents at once instead.
    void playCaptureConfirmation(const QImage &image, QScreen *screen, const QRectF &selection);
    // Whether this desktop can show the confirmation; the desktop's answer unless set.
    void setCanShowConfirmation(std::optional<bool> canShow);
    // The confirmation window on screen, if any.
    QQuickWindow *confirmationWindow() const;

    // MARK: Imports

    // Lets the user choose one image file and starts the upload flow with it.
    Q_INVOKABLE void importImage(const QString &surface);
    // Starts the flow with an image already in memory; `via` ("macos_drop", "macos_paste",
    // "macos_file") replaces uploadVia when given.
    Q_INVOKABLE void startUploadFlow(const QImage &image, const QString &via = {});
    // Queues the images of the given files and folders and starts the first.
    Q_INVOKABLE void startBatchImport(const QList<QUrl> &urls);
    // Starts the next readable queued image, each with a fresh upload commit.
    void processNextBatchItem();
    // Regenerates the preference profile through `cloudSync` when it is due.
    void scheduleProfileRegeneration(CloudSyncService *cloudSync);
    // The background profile regeneration (made on first use).
    ProfileRegenerator *profileRegenerator();

    // MARK: Review and save

    // extracting → reviewing, with the fields seeded from the analysis.
    void showReview(const DesignTokens &tokens);
    // Stores the reviewed design under the current commit's id and files it into the chosen
    // collections; true when it was stored and the flow moved to saved. `exporter` rewrites the
    // skill files afterwards; `syncService` replaces the linked one.
    QCoro::Task<bool> saveCapture(SkillExport exporter = {}, CloudSyncService *syncService = nullptr);
    // The review editor's save, with the application's skill export.
    Q_INVOKABLE void saveReviewedCapture();

    // MARK: Saved step

    // "<web host>/<username>/<lower-case sample id>"; none when that is no valid address.
    static std::optional<QUrl> makeShareURL(const QString &username, const QUuid &sampleID);
    // Records a finished save attempt: "upload_flow_saved", and when `saved` also
    // "sample_uploaded" or "portfolio_item_uploaded".
    void logUploadFlowSaved(bool saved);
    // The share prompt's "Done": ends the flow and, after own work, opens its project; with
    // batch items left it starts the next one instead of ending.
    Q_INVOKABLE void openSavedInLibrary();
    // Puts the saved design's link on the clipboard; false when it has none.
    Q_INVOKABLE bool copyShareLink();

    QString extractionErrorText() const { return m_extractionError.value_or(QString()); }
    QString captureSaveErrorText() const { return m_captureSaveError.value_or(QString()); }
    QString reviewName() const { return m_review.name; }
    QString reviewCategory() const { return m_review.category; }
    QStringList reviewTags() const { return m_review.tags; }
    bool reviewIsPublic() const { return m_review.isPublic; }
    QString savedName() const { return m_saved.name; }
    QUrl shareURLValue() const { return m_saved.shareURL.value_or(QUrl()); }

Q_SIGNALS:
    void stateChanged();
    void screenshotChanged();
    void payloadChanged();
    void uploadTypeChanged();
    void selectedPortfolioProjectChanged();
    void activeProjectIDChanged();
    void preselectedCategoryNameChanged();
    void initialCollectionIdChanged();
    void selectedCollectionIdsForSaveChanged();
    void uploadViaChanged();
    void extractionErrorChanged();
    void captureSaveErrorChanged();
    void isSavingCaptureChanged();
    void isAutoRegeneratingChanged();
    void uploadCommitChanged();
    void extractionGateChanged();
    void captureAttemptIDChanged();
    void captureRectChanged();
    void batchQueueChanged();
    void batchProgressChanged();
    void batchTotalChanged();
    void batchFileNameHintChanged();
    void overlayWindowsChanged();
    void flowWindowChanged();
    void libraryStoreChanged();
    void cloudSyncServiceChanged();
    void savedSamplesServiceChanged();
    void authManagerChanged();
    void collectionServiceChanged();

private:
    struct Payload
    {
        QImage screenshot;
        std::optional<QString> note;
        Review review;
        Saved saved;
    };
    struct SaveRun;

    void enterState(CaptureState state, Payload payload);
    void setUploadType(UploadType type);
    void renewUploadCommit();
    void renewCaptureAttempt();
    void resetExtractionGate();
    void closeFlowWindow();
    bool hasReadySession() const;
    static QCoro::Task<> runCapture(QPointer<CaptureManager> self, QUuid attempt);
    // How long the other screens wait at most for the key overlay panel's first frame.
    static constexpr std::chrono::milliseconds otherOverlaysLatest{1500};
    // A kept panel for `display` that no capture is using, or a new one (kept too).
    CaptureOverlayPanel *overlayPanelFor(const FrozenDisplay &display, const QList<CaptureOverlayPanel *> &taken);
    // Why a capture did not start: a failure, a session that cannot capture, or a refusal.
    enum class CaptureFailure { failed, unavailable, refused };
    void reportCaptureFailure(CaptureFailure failure);
    // Whether a new capture may start: panels of a capture under way come forward, panels
    // left off screen and a finished (saved) upload are closed, and an upload still open is
    // named in the log and in an alert (false).
    bool makeRoomForCapture();
    static QCoro::Task<> showUploadStillOpen(QPointer<CaptureManager> self);
    void startBatchItem(const QUrl &url, const QImage &image);
    void clearBatchQueue();
    void showAlertWindow();
    void dismissConfirmationWindow(QQuickWindow *window);
    static QCoro::Task<> presentAfterConfirmation(QPointer<CaptureManager> self, QUuid attempt);

    static QCoro::Task<> showCaptureFailure(QPointer<CaptureManager> self, CaptureFailure failure);
    static QCoro::Task<> runImport(QPointer<CaptureManager> self, QString surface);
    static QCoro::Task<> informTooLarge(QPointer<CaptureManager> self);
    static QCoro::Task<> runBatchImport(QPointer<CaptureManager> self, QList<QUrl> urls);
    static QCoro::Task<> loadNextBatchItem(QPointer<CaptureManager> self, quint64 batch);
    std::optional<QUuid> signedInUserId() const;
    bool isSignedInAs(const QUuid &owner) const;
    bool isCurrent(const SaveRun &run) const;
    bool reviewStartsPublic() const;

    static QCoro::Task<bool> storeReviewedSample(QPointer<CaptureManager> self, QPointer<CloudSyncService> sync,
                                                 std::shared_ptr<SaveRun> run);
    QCoro::Task<bool> runSave(std::shared_ptr<SaveRun> run);
    void failSave(const SaveRun &run);
    void endSaveRun(const SaveRun &run);
    void completeSave(const SaveRun &run);
    void startSkillExport(const SaveRun &run);

    Clock *m_clock;
    UserDefaults *m_defaults;
    NotificationCenter *m_notifications;

    CaptureState m_state = CaptureState::idle;
    QImage m_screenshot;
    std::optional<QString> m_extractingNote;
    Review m_review;
    Saved m_saved;

    UploadType m_uploadType = UploadType::inspiration;
    std::optional<PortfolioProject> m_selectedPortfolioProject;
    QPointer<LibraryStore> m_libraryStore;
    QPointer<CloudSyncService> m_cloudSyncService;
    QPointer<SavedSamplesService> m_savedSamplesService;
    QPointer<AuthManager> m_authManager;
    QPointer<CollectionService> m_collectionService;
    std::optional<QString> m_extractionError;
    std::optional<QUuid> m_activeProjectID;
    std::optional<QString> m_captureSaveError;
    bool m_isSavingCapture = false;
    const SaveRun *m_runningSave = nullptr; // the save that set isSavingCapture
    std::shared_ptr<UploadCommit> m_uploadCommit;
    ProfileGenerationGate m_extractionGate;
    QUuid m_captureAttemptID;
    std::optional<QString> m_preselectedCategoryName;
    std::optional<QUuid> m_initialCollectionId;
    QSet<QUuid> m_selectedCollectionIdsForSave;
    QList<QPointer<QWindow>> m_overlayWindows;
    QList<QPointer<CaptureOverlayPanel>> m_keptPanels; // owned, shown or hidden
    QPointer<QWindow> m_flowWindow;
    QList<QUrl> m_batchQueue;
    quint64 m_batchGeneration = 0; // moves on whenever the queue is replaced or cleared
    bool m_isLoadingBatchItem = false;
    int m_batchProgress = 0;
    int m_batchTotal = 0;
    std::optional<QString> m_batchFileNameHint;
    QString m_uploadVia;
    bool m_isAutoRegenerating = false;
    QRectF m_captureRect;

    QPointer<QQmlEngine> m_qmlEngine;
    std::unique_ptr<QQmlEngine> m_ownQmlEngine;
    QPointer<QQmlComponent> m_overlayView;
    QQmlComponent *m_defaultOverlayView = nullptr;
    QPointer<QQmlComponent> m_flowView;
    std::unique_ptr<DisplayFreezer> m_displayFreezer;
    std::optional<CaptureAccess> m_captureAccess;
    AlertPresenter *m_alerts;
    QPointer<QWindow> m_alertWindow;
    QPointer<QWindow> m_confirmationWindow;
    std::optional<bool> m_canShowConfirmation;
    ImageFileChooser *m_imageChooser = nullptr;
    ProfileRegenerator *m_profileRegenerator = nullptr; // a child
};
