#pragma once

#include "Analytics.h"
#include "FilePermissions.h"
#include "ManualClock.h"
#include "MediaTools.h"
#include "NotificationCenter.h"
#include "PlayerPort.h"
#include "RecordingAnalyticsClient.h"
#include "TrimSheetModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace TrimSheetTest {

// A player that records what it is told and ticks when the test says.
class FakePlayer final : public PlayerPort
{
    Q_OBJECT

public:
    void load(const QUrl &url) override { calls.append(QStringLiteral("load ") + url.fileName()); }
    void play() override { calls.append(QStringLiteral("play")); }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void seek(double seconds) override { calls.append(QStringLiteral("seek %1").arg(seconds)); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void setVideoOutput(QObject *) override {}

    void tick(double seconds) { Q_EMIT ticked(seconds); }

    QStringList calls;
};

// Media work as the test scripts it: a probe answer, frames of one colour, and exports that
// take `exportMs` on the manual clock, then write a small file (or a partial one and fail).
class FakeMediaTools final : public MediaTools
{
public:
    struct Export
    {
        QString input;
        qint64 start = 0;
        qint64 end = 0;
        QString output;
    };

    explicit FakeMediaTools(Clock *clock)
        : clock(clock)
    {
    }

    QCoro::Task<std::optional<MediaProbe>> probe(QString path) override
    {
        probed.append(path);
        co_return probeAnswer;
    }
    QCoro::Task<QImage> frameAt(QString, double seconds, QSize maxSize) override
    {
        frameTimes.append(seconds);
        frameSizes.append(maxSize);
        if (failingFrames.contains(frameTimes.size() - 1))
            co_return QImage();
        QImage image(16, 9, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        co_return image;
    }
    QCoro::Task<QList<QImage>> framesNear(QString path, QList<double> seconds, QSize maxSize) override
    {
        ++frameRuns;
        QList<QImage> images;
        for (const double time : seconds) {
            QCoro::Task<QImage> making = frameAt(path, time, maxSize);
            images.append(co_await std::move(making));
        }
        co_return images;
    }
    QCoro::Task<bool> exportRange(QString input, qint64 start, qint64 end, QString output) override
    {
        exports.append({input, start, end, output});
        if (exportMs > 0) {
            const std::chrono::milliseconds wait(exportMs);
            const bool slept = co_await clock->sleep(wait);
            Q_UNUSED(slept)
        }
        inputExistedAtEnd = QFile::exists(input);
        QFile file(output);
        if (file.open(QIODevice::NewOnly))
            file.write(exportSucceeds ? "clip" : "part");
        co_return exportSucceeds;
    }

    Clock *clock;
    std::optional<MediaProbe> probeAnswer = MediaProbe{12, QSize(1920, 1080)};
    QList<int> failingFrames;
    bool exportSucceeds = true;
    qint64 exportMs = 0;
    QStringList probed;
    QList<double> frameTimes;
    int frameRuns = 0;
    QList<QSize> frameSizes;
    QList<Export> exports;
    bool inputExistedAtEnd = false;
};

// An upload service and collection service as the test scripts them: the upload reports
// `stages` at once, then answers `answer` after `uploadMs` on the manual clock; the collections
// answer `collectionsAnswer` and adding to them answers `addSucceeds`.
struct FakeUpload
{
    struct Call
    {
        QString path;
        MotionUploadDetails details;
        double duration = 0;
        double cover = 0;
        bool clipExisted = false;
        int clipMode = -1; // the clip's permission bits when the upload read it
    };

    Clock *clock = nullptr;
    QList<MotionUploadStage> stages{MotionUploadStage::preparing(), MotionUploadStage::uploading(40)};
    qint64 uploadMs = 1000;
    MotionUploadService::Result answer =
        MotionUploadResult{QUuid(QStringLiteral("{6d1f0b7e-2c4a-4e55-9a77-3f0c2b9e8d11}")),
                           QStringLiteral("motion/6d1f0b7e-2c4a-4e55-9a77-3f0c2b9e8d11/v1.jpg")};
    std::optional<QList<Collection>> collectionsAnswer;
    bool addSucceeds = true;
    QList<Call> calls;
    QList<QPair<QUuid, QList<QUuid>>> added;

    static QCoro::Task<MotionUploadService::Result> upload(std::shared_ptr<FakeUpload> fake, QString path,
                                                           MotionUploadDetails details,
                                                           MotionUploadService::Progress progress, double duration,
                                                           double cover)
    {
        fake->calls.append({path, details, duration, cover, QFile::exists(path), fileMode(path)});
        for (const MotionUploadStage &stage : std::as_const(fake->stages))
            progress(stage);
        const std::chrono::milliseconds wait(fake->uploadMs);
        const bool slept = co_await fake->clock->sleep(wait);
        Q_UNUSED(slept)
        MotionUploadService::Result answer = fake->answer;
        co_return answer;
    }
    static QCoro::Task<std::optional<QList<Collection>>> collections(std::shared_ptr<FakeUpload> fake)
    {
        std::optional<QList<Collection>> answer = fake->collectionsAnswer;
        co_return answer;
    }
    static QCoro::Task<bool> addToCollections(std::shared_ptr<FakeUpload> fake, QUuid sample, QList<QUuid> ids)
    {
        fake->added.append({sample, ids});
        co_return fake->addSucceeds;
    }
};

// One sheet over fakes, a recording file in a temporary folder, recorded analytics and a
// manual clock at 2026-03-07 09:05:07 local time.
struct Fixture
{
    explicit Fixture(const QString &mode = QStringLiteral("display"), bool isDevice = false)
        : clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 7)))
        , media(std::make_shared<FakeMediaTools>(&clock))
        , player(std::make_shared<FakePlayer>())
        , analytics(std::make_shared<RecordingAnalyticsClient>())
        , uploads(std::make_shared<FakeUpload>())
    {
        uploads->clock = &clock;
        Analytics::setClient(analytics);
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        QObject::connect(&notifications, &NotificationCenter::posted, &notifications,
                         [this](const QString &name) { posted.append(name + QStringLiteral(" after ") + eventNames().join(u',')); });
        recordingPath = dir.filePath(QStringLiteral("vorla-recording.mov"));
        QFile file(recordingPath);
        if (file.open(QIODevice::WriteOnly))
            file.write("movie");
        recording.id = QUuid::createUuid();
        recording.url = QUrl::fromLocalFile(recordingPath);
        recording.mode = mode;
        recording.isDevice = isDevice;
    }
    ~Fixture()
    {
        sheet.reset();
        Analytics::setClient(nullptr);
    }

    TrimSheetPorts ports()
    {
        TrimSheetPorts ports;
        ports.clock = &clock;
        ports.media = media;
        ports.player = player;
        ports.removeFile = [this](const QString &path) {
            removed.append(QFileInfo(path).fileName());
            QFile::remove(path);
        };
        ports.videosFolder = videosFolder();
        ports.webHost = QUrl(QStringLiteral("http://127.0.0.1:54321"));
        ports.notifications = &notifications;
        ports.revealFile = [this](const QString &path) { revealed.append(path); };
        ports.recordAnother = [this] { ++recordAnotherCount; };
        ports.upload = [fake = uploads](QString path, MotionUploadDetails details, MotionUploadService::Progress progress,
                                        double duration, double cover) {
            return FakeUpload::upload(fake, path, details, progress, duration, cover);
        };
        ports.fetchCollections = [fake = uploads] { return FakeUpload::collections(fake); };
        ports.addToCollections = [fake = uploads](QUuid sample, QList<QUuid> ids) {
            return FakeUpload::addToCollections(fake, sample, ids);
        };
        ports.temporaryFolder = temporaryFolder();
        ports.jobOwner = &jobOwner;
        return ports;
    }

    // A sheet that has appeared and loaded the probe's clip.
    TrimSheetModel &open()
    {
        sheet = std::make_unique<TrimSheetModel>(ports(), recording);
        sheet->appear();
        return *sheet;
    }

    QString videosFolder() const { return dir.filePath(QStringLiteral("Videos/Vorla")); }
    QString temporaryFolder() const { return dir.filePath(QStringLiteral("tmp")); }
    QStringList temporaryClips() const { return QDir(temporaryFolder()).entryList(QDir::Files); }

    // Events as "name" and their properties, in order; `only` picks names.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &capture : analytics->captures())
            names.append(capture.event);
        return names;
    }
    QVariantMap lastProperties(const QString &event) const
    {
        for (auto it = analytics->captures().crbegin(); it != analytics->captures().crend(); ++it) {
            if (it->event == event)
                return it->properties;
        }
        return {};
    }

    QTemporaryDir dir;
    ManualClock clock;
    std::shared_ptr<FakeMediaTools> media;
    std::shared_ptr<FakePlayer> player;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    std::shared_ptr<FakeUpload> uploads;
    QObject jobOwner;
    NotificationCenter notifications;
    // Each notification as "<name> after <events recorded so far>".
    QStringList posted;
    FinishedRecording recording;
    QString recordingPath;
    QStringList removed;
    QStringList revealed;
    int recordAnotherCount = 0;
    std::unique_ptr<TrimSheetModel> sheet;
};

} // namespace TrimSheetTest
