#pragma once

#include "Analytics.h"
#include "CaptureDeviceSource.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "RecordingAnalyticsClient.h"
#include "ScreenCaptureBackend.h"
#include "ScreenRecorder.h"

#include <QFile>
#include <QPointer>

#include <functional>

namespace RecorderTest {

// A screen capture that does what the test says: it reports started() and ended() when told,
// and writes a small movie file on start unless asked not to.
class FakeCapture final : public ScreenCaptureBackend
{
    Q_OBJECT

public:
    void start(const CaptureTarget &target, const QString &outputPath) override
    {
        this->target = target;
        path = outputPath;
        ++starts;
        if (writesFile) {
            QFile file(outputPath);
            if (file.open(QIODevice::WriteOnly))
                file.write("movie");
        }
    }
    void stop() override { ++stops; }
    void abandon(const QString &removeFile) override
    {
        abandoned = true;
        if (!removeFile.isEmpty())
            QFile::remove(removeFile);
    }

    void reportStarted() { Q_EMIT started(); }
    void reportEnded(bool clean, const QString &reason = {}) { Q_EMIT ended(CaptureExit{clean, reason}); }

    CaptureTarget target;
    QString path;
    bool writesFile = true;
    int starts = 0;
    int stops = 0;
    bool abandoned = false;
};

// Video inputs as the test lists them; access and recording as it says.
class FakeDevices final : public CaptureDeviceSource
{
    Q_OBJECT

public:
    QList<CaptureDevice> devices() const override { return list; }
    Access access() const override { return accessState; }
    bool requestAccess(const QString &) override { return grants; }
    std::optional<QString> openSession(const QString &deviceId) override
    {
        openedDevice = deviceId;
        return openFailure;
    }
    QSize videoSize() const override { return QSize(1170, 2532); }
    void attachPreview(QObject *) override {}
    void startRecording(const QString &outputPath) override
    {
        recordingPath = outputPath;
        QFile file(outputPath);
        if (file.open(QIODevice::WriteOnly))
            file.write("movie");
    }
    void stopRecording() override { Q_EMIT recordingEnded(recordingPath, QString()); }
    void closeSession() override { ++closes; }

    void setDevices(const QList<CaptureDevice> &devices)
    {
        list = devices;
        Q_EMIT devicesChanged();
    }

    QList<CaptureDevice> list;
    Access accessState = Access::granted;
    bool grants = true;
    std::optional<QString> openFailure;
    QString openedDevice;
    QString recordingPath;
    int closes = 0;
};

inline CaptureDevice device(const QString &name, const QString &model = {})
{
    return CaptureDevice{QStringLiteral("dev-") + name, name, model};
}

// A recorder without panels on a manual clock, with fake capture and devices, the analytics
// recorded and the notifications of the default centre counted. `adjust` changes the services
// before the recorder is made.
struct Fixture
{
    explicit Fixture(std::optional<CaptureAccess> access = CaptureAccess(QStringLiteral("xcb"), QStringLiteral("x11")),
                     const std::function<void(RecorderServices &)> &adjust = {})
        : analytics(std::make_shared<RecordingAnalyticsClient>())
        , devices(std::make_shared<FakeDevices>())
    {
        Analytics::setClient(analytics);
        RecorderServices services;
        services.clock = &clock;
        services.makeCapture = [this] {
            auto capture = std::make_unique<FakeCapture>();
            captures.append(capture.get());
            return capture;
        };
        services.devices = devices;
        services.windows = [] {
            return QList<CaptureWindow>{{0x2a00005, QStringLiteral("Figures"), QSize(1001, 701)}};
        };
        services.access = access;
        services.showsPanels = false;
        if (adjust)
            adjust(services);
        recorder = std::make_unique<ScreenRecorder>(std::move(services));
        QObject::connect(NotificationCenter::defaultCenter(), &NotificationCenter::posted, recorder.get(),
                         [this](const QString &name) { posted.append(name); });
        QObject::connect(recorder.get(), &ScreenRecorder::finishedChanged, recorder.get(), [this] { ++finishedChanges; });
    }

    ~Fixture()
    {
        recorder.reset();
        Analytics::setClient(nullptr);
    }

    FakeCapture *capture() const { return captures.isEmpty() ? nullptr : captures.last().data(); }

    // The events recorded, each with its own properties (the common ones left out).
    QList<QPair<QString, QVariantMap>> events() const
    {
        const QVariantMap common = Analytics::commonProperties();
        QList<QPair<QString, QVariantMap>> list;
        for (const RecordingAnalyticsClient::Capture &c : analytics->captures()) {
            QVariantMap own = c.properties;
            for (auto it = common.cbegin(); it != common.cend(); ++it)
                own.remove(it.key());
            list.append({c.event, own});
        }
        return list;
    }
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &e : events())
            names.append(e.first);
        return names;
    }

    // Opens, chooses the only display and runs the countdown to the capture's start.
    void startRecording()
    {
        recorder->open(QStringLiteral("sidebar"));
        recorder->chooseDisplay();
        clock.advance(3000);
        capture()->reportStarted();
    }

    ManualClock clock;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    std::shared_ptr<FakeDevices> devices;
    QList<QPointer<FakeCapture>> captures;
    std::unique_ptr<ScreenRecorder> recorder;
    QStringList posted;
    int finishedChanges = 0;
};

} // namespace RecorderTest
