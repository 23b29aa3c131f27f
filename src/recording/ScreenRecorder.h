#pragma once

#include "AnalyticsEvent.h"
#include "CaptureError.h"
#include "DisplayFreezer.h"
#include "CaptureExit.h"
#include "CaptureTarget.h"
#include "FinishedRecording.h"
#include "PortalScreenCast.h"
#include "RecorderPhase.h"
#include "RecorderServices.h"
#include "RecordingDevice.h"
#include "TaskHandle.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QScreen>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class CaptureDeviceSource;
class RecorderPanels;

// Records short clips for the library: a whole screen, one window, a dragged area of a screen,
// or a phone or tablet behind a video capture adapter. One recorder serves the process; the
// recording bar, the tray popover and the main window show its phase.
//
// The phases: idle → choosing (the bar is up) → countdown 3, 2, 1 → recording (at most 120 s)
// → saving → idle. A kept movie becomes `finished` and "vorlaReopenLibrary" is posted; a
// discarded one is deleted once its capture has let go of it.
//
// A Wayland session records through the desktop portal's screen cast: the portal's own chooser
// takes the place of the display and window pickers (the recorder stays `choosing` while it is
// up), an area is cut from the monitor the user shares, and the cast's session stays open until
// the recorder goes back to idle, whichever way.
class ScreenRecorder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One recorder serves the process")
    // Views compare it by name: `recorder.phase === RecorderPhases.Kind.Recording`.
    Q_PROPERTY(RecorderPhases::Kind phase READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY phaseChanged)
    Q_PROPERTY(QDateTime recordingStartedAt READ recordingStartedAt NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList devices READ devicesForView NOTIFY devicesChanged)
    Q_PROPERTY(bool isChoosingDevice READ isChoosingDevice NOTIFY isChoosingDeviceChanged)
    Q_PROPERTY(bool cameraAccessUndecided READ cameraAccessUndecided NOTIFY devicesChanged)
    Q_PROPERTY(QVariant finished READ finishedForView NOTIFY finishedChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    // What the display or window picker offers: [{title, detail}].
    Q_PROPERTY(QVariantList pickerItems READ pickerItems NOTIFY pickerItemsChanged)
    // Whether the bar offers to record a window: the display server always can; the desktop
    // portal only where it says it casts windows (wlroots desktops cast monitors only).
    Q_PROPERTY(bool offersWindow READ offersWindow NOTIFY offersWindowChanged)

public:
    static constexpr int countdownSeconds = 3;
    static constexpr qint64 limitMs = 120'000;
    static constexpr qint64 fallbackMs = 4'000;
    static constexpr qint64 devicePollMs = 1'500;

    static ScreenRecorder &shared();

    explicit ScreenRecorder(RecorderServices services, QObject *parent = nullptr);
    ~ScreenRecorder() override;

    // Shows the recording bar for `surface` ("sidebar", "file_menu", "menu_bar",
    // "record_another"), or brings it to the front while the recorder is busy.
    Q_INVOKABLE void open(const QString &surface);
    // Leaves without keeping anything (a running recording is discarded).
    Q_INVOKABLE void cancel();
    // Ends the running capture; its movie becomes the result.
    Q_INVOKABLE void stop();
    // The bar's Stop: stops a recording, cancels a countdown, nothing otherwise.
    Q_INVOKABLE void stopClicked();

    // The bar's choices.
    Q_INVOKABLE void chooseDisplay();
    Q_INVOKABLE void chooseWindow();
    Q_INVOKABLE void chooseArea();
    Q_INVOKABLE void beginDeviceChoice();
    Q_INVOKABLE void endDeviceChoice();
    Q_INVOKABLE void chooseDevice(const QString &deviceId);

    // The display or window picker's answers.
    Q_INVOKABLE void pickerChose(int index);
    Q_INVOKABLE void pickerDismissed();

    // The area overlay: covers every screen; a finished drag (global points) on `screen`; Esc.
    void beginAreaSelection();
    void areaSelected(QRectF selection, QScreen *screen);
    // The same from an overlay, which knows its screen by its geometry.
    Q_INVOKABLE void areaSelectedOn(QRectF selection, QRect screenGeometry);
    Q_INVOKABLE void cancelAreaSelection();

    // Records `screen`, or the area (points from the screen's top-left corner) of it.
    void recordDisplay(QScreen *screen, std::optional<QRectF> area = std::nullopt);

    // The screen capture gate: true when this session lets the application read the screen
    // (from the display server, or through the desktop portal); otherwise records the failure
    // and shows the permission alert.
    bool ensureScreenPermission();
    // Whether recordings go through the desktop portal's screen cast (a Wayland session).
    bool recordsThroughPortal() const;

    void refreshDevices();

    RecorderPhase phase() const { return m_phase; }
    RecorderPhase::Kind phaseKind() const { return m_phase.kind; }
    int countdown() const { return m_phase.secondsLeft; }
    QDateTime recordingStartedAt() const { return m_phase.started; }
    const QList<RecordingDevice> &devices() const { return m_devices; }
    QVariantList devicesForView() const;
    bool isChoosingDevice() const { return m_isChoosingDevice; }
    bool cameraAccessUndecided() const;
    const std::optional<FinishedRecording> &finished() const { return m_finished; }
    QVariant finishedForView() const;
    // The main window clears it when the trim sheet closes.
    Q_INVOKABLE void clearFinished();
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    QVariantList pickerItems() const;
    bool offersWindow() const;
    bool isRecording() const;
    Clock *clock() const { return m_services.clock; }
    AlertPresenter *alerts() const { return m_alerts; }
    RecorderPanels *panels() const { return m_panels.get(); }

    // A new, empty movie in the user's private recordings folder (RecordingFolder):
    // "vorla-recording-<UUID>.mov"; empty when it could not be made.
    static QString makeOutputPath();
    static CaptureError noOutputFileError();

Q_SIGNALS:
    void phaseChanged();
    void devicesChanged();
    void isChoosingDeviceChanged();
    void finishedChanged();
    void modeChanged();
    void pickerItemsChanged();
    void offersWindowChanged();

private:
    enum class PickerKind { none, display, window };

    void setPhase(const RecorderPhase &phase);
    void setDevices(const QList<RecordingDevice> &devices);
    void setIsChoosingDevice(bool choosing);
    void setFinished(std::optional<FinishedRecording> finished);

    // The phase machine.
    void startCountdown(std::function<void()> start);
    QCoro::Task<> runCountdown(CancelToken token, std::function<void()> start);
    void markStarted();
    QCoro::Task<> runLimitTimer(CancelToken token);
    QCoro::Task<> runStopFallback(CancelToken token);
    void finish(QString path);
    void failStart(const CaptureError &error);
    void tearDown();
    // Removes the movie of a capture that did not finish.
    void discardOutput();
    void dropCapture(const QString &removeFile = {});
    void track(AnalyticsEvent event, QVariantMap properties = {});
    double elapsedSeconds() const;
    void showAlert(const QString &title, const QString &message);

    // Screen captures.
    CaptureAccess screenAccess() const;
    void refuseScreen();
    QCoro::Task<> freezeForArea(quint64 attempt, std::unique_ptr<DisplayFreezer> freezer);
    void startCapture(const CaptureTarget &target);
    void captureEnded(const CaptureExit &exit);
    void closePicker();

    // The desktop portal's screen cast.
    std::unique_ptr<PortalScreenCast> makeScreenCast() const;
    void learnSourceTypes();
    static QCoro::Task<> awaitSourceTypes(QPointer<ScreenRecorder> self, DesktopPortal portal);
    void setPortalSourceTypes(uint types);
    void askForScreenCast(CaptureTarget::Kind kind, std::optional<QRectF> area, QScreen *screen);
    QCoro::Task<> awaitScreenCast(quint64 attempt, CaptureTarget::Kind kind, std::optional<QRectF> area,
                                  QPointer<QScreen> screen);
    void screenCastStarted(const PortalScreenCast::Started &started, CaptureTarget::Kind kind,
                           std::optional<QRectF> area, QScreen *screen);
    std::optional<CaptureTarget> screenCastTarget(const PortalStream &stream, CaptureTarget::Kind kind,
                                                  std::optional<QRectF> area, QScreen *screen) const;
    void screenCastDeclined(bool cancelled);
    void screenCastClosed();
    void closeScreenCast();

    // Devices.
    CaptureDeviceSource *deviceSource();
    void observeDevices();
    QCoro::Task<> refreshLater(CancelToken token);
    QCoro::Task<> pollDevices(CancelToken token);
    void recordDevice(const QString &deviceId);
    void startDeviceCapture(const QString &deviceId);
    void startMovieRecording();
    void movieEnded(const QString &path, const QString &error);

    RecorderServices m_services;
    std::unique_ptr<RecorderPanels> m_panels;
    AlertPresenter *m_alerts = nullptr;

    RecorderPhase m_phase;
    QList<RecordingDevice> m_devices;
    std::optional<FinishedRecording> m_finished;
    bool m_isChoosingDevice = false;
    QString m_mode;

    std::unique_ptr<ScreenCaptureBackend> m_capture;
    bool m_deviceSession = false;
    QString m_outputPath;
    bool m_discarding = false;
    bool m_recordingDevice = false;
    bool m_hitLimit = false;
    std::optional<qint64> m_startedMs;
    std::optional<qint64> m_stoppedMs;
    TaskHandle m_countdownTask;
    TaskHandle m_limitTask;
    TaskHandle m_stopTask;
    TaskHandle m_devicePollTask;
    bool m_observingDevices = false;

    std::unique_ptr<PortalScreenCast> m_screenCast;
    QDBusUnixFileDescriptor m_screenCastRemote; // kept open for the capture until idle
    quint64 m_screenCastAttempt = 0;
    // What the portal casts (PortalScreenCast::SourceType bits); none until it has said.
    uint m_portalSourceTypes = 0;
    quint64 m_areaAttempt = 0;

    PickerKind m_pickerKind = PickerKind::none;
    QList<QPointer<QScreen>> m_pickerScreens;
    QList<CaptureWindow> m_pickerWindows;
};
