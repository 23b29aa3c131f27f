// A recording uploaded from the trim sheet end to end: a clip made at test time is trimmed,
// named and sent with the sheet's upload run against the real local service (export, web API,
// resumable upload, processing), then added to two of the user's collections. The design, its
// memberships and its poster exist afterwards, and the temporary clip is gone.
#include "AppAccount.h"
#include "Clock.h"
#include "CollectionService.h"
#include "FfmpegMediaTools.h"
#include "LibraryNotifications.h"
#include "MotionUploadService.h"
#include "NotificationCenter.h"
#include "TrimSheetModel.h"
#include "UuidText.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using AppAccount::await;

namespace {

bool makeRecording(const QString &path)
{
    QProcess maker;
    maker.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=4:size=320x240:rate=30", "-c:v",
                 "libx264", "-pix_fmt", "yuv420p", path});
    return maker.waitForFinished(60'000) && maker.exitCode() == 0;
}

QCoro::Task<std::optional<QList<Collection>>> fetchAll(QPointer<CollectionService> service)
{
    QCoro::Task<CollectionService::Result<QList<Collection>>> fetching = service->fetchAllCollections();
    const CollectionService::Result<QList<Collection>> fetched = co_await std::move(fetching);
    if (!fetched)
        co_return std::nullopt;
    QList<Collection> collections = *fetched;
    co_return collections;
}

QCoro::Task<bool> addTo(QPointer<CollectionService> service, QUuid sample, QList<QUuid> ids)
{
    QCoro::Task<CollectionService::Result<void>> adding = service->addSampleToCollections(sample, ids);
    const CollectionService::Result<void> added = co_await std::move(adding);
    co_return added.has_value();
}

} // namespace

class TestTrimSheetUploadRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadsIntoTwoCollections()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                 "ffmpeg is needed (scripts/packages.txt)");
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        std::unique_ptr<BackendClient> app = AppAccount::signUp(fixture, QStringLiteral("ada@example.com"));
        const ServiceFixture::Account ada = fixture.signIn(QStringLiteral("ada@example.com"));
        CollectionService collections(*app);
        QList<QUuid> ids;
        for (const QString &name : {QStringLiteral("Boards"), QStringLiteral("Type"), QStringLiteral("Checkout")}) {
            const auto created = await(collections.createCollection(name, false));
            QVERIFY(created.has_value());
            ids.append(created->id);
        }
        const QString recordingPath = fixture.dir.filePath(QStringLiteral("recording.mov"));
        QVERIFY(makeRecording(recordingPath));
        const QString temporary = fixture.dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporary));

        MotionUploadEnvironment environment;
        environment.network = &fixture.network;
        environment.webHost = fixture.url();
        environment.storageOrigin = fixture.url();
        environment.anonKey = fixture.anonKey();
        environment.accessToken = [auth = QPointer<AuthClient>(app->auth())]() { return auth->accessToken(); };
        environment.clock = Clock::system(); // the service processes the clip in real time

        QObject jobOwner;
        NotificationCenter notifications;
        QStringList posted;
        connect(&notifications, &NotificationCenter::posted, this, [&posted](const QString &name) { posted.append(name); });
        TrimSheetPorts ports;
        ports.clock = Clock::system();
        ports.media = std::make_shared<FfmpegMediaTools>(ports.clock);
        ports.removeFile = [](const QString &path) { QFile::remove(path); };
        ports.notifications = &notifications;
        ports.webHost = fixture.url();
        ports.upload = [environment](QString path, MotionUploadDetails details, MotionUploadService::Progress progress,
                                     double duration, double cover) {
            return MotionUploadService::upload(path, details, progress, duration, cover, environment);
        };
        const QPointer<CollectionService> service(&collections);
        ports.fetchCollections = [service] { return fetchAll(service); };
        ports.addToCollections = [service](QUuid sample, QList<QUuid> chosen) { return addTo(service, sample, chosen); };
        ports.temporaryFolder = temporary;
        ports.jobOwner = &jobOwner;
        FinishedRecording recording;
        recording.id = QUuid::createUuid();
        recording.url = QUrl::fromLocalFile(recordingPath);
        recording.mode = QStringLiteral("display");

        TrimSheetModel sheet(ports, recording);
        sheet.appear();
        QTRY_VERIFY_WITH_TIMEOUT(sheet.clip()->duration() > 0, 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(sheet.collections()->collections().size(), 3, 20'000);
        sheet.setRange(0.5, 3.0);
        sheet.seek(1.0);
        sheet.continueToDetails();
        sheet.details()->setName(QStringLiteral("  Checkout flow  "));
        sheet.collections()->choose(UuidText::lower(ids.at(0)), true);
        sheet.collections()->choose(UuidText::lower(ids.at(2)), true);
        sheet.upload();
        QTRY_COMPARE_WITH_TIMEOUT(sheet.step(), TrimSheetModel::Step::Uploading, 30'000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet.step() != TrimSheetModel::Step::Uploading, 120'000);
        QVERIFY2(sheet.step() == TrimSheetModel::Step::Done, qPrintable(sheet.actions()->error()));

        // The design, with its name and poster.
        const QString id = UuidText::lower(sheet.outcome()->result()->id);
        const HttpAnswer row = fixture.rest("GET", "samples?select=id,name,screenshot_path&id=eq." + id.toLatin1(), &ada);
        QCOMPARE(row.status, 200);
        QCOMPARE(row.json().toArray().size(), 1);
        const QJsonObject design = row.json().toArray().first().toObject();
        QCOMPARE(design.value(QLatin1String("name")).toString(), QStringLiteral("Checkout flow"));
        QCOMPARE(design.value(QLatin1String("screenshot_path")).toString(), sheet.outcome()->result()->posterPath.value_or(QString()));
        const HttpAnswer poster = fixture.send("GET", "/api/motion/" + id.toLatin1() + "/media?kind=poster", {}, {},
                                               ada.accessToken, false);
        QCOMPARE(poster.status, 200);
        QVERIFY(!QImage::fromData(poster.body).isNull());

        // Its two memberships.
        const HttpAnswer items =
            fixture.rest("GET", "collection_items?select=collection_id&sample_id=eq." + id.toLatin1(), &ada);
        QCOMPARE(items.status, 200);
        QStringList members;
        for (const QJsonValue &item : items.json().toArray())
            members.append(item.toObject().value(QLatin1String("collection_id")).toString());
        members.sort();
        QStringList chosen{UuidText::lower(ids.at(0)), UuidText::lower(ids.at(2))};
        chosen.sort();
        QCOMPARE(members, chosen);

        QCOMPARE(posted, (QStringList{LibraryNotifications::libraryCollectionsDidChange,
                                      LibraryNotifications::cloudLibraryDidRefresh}));
        QCOMPARE(QDir(temporary).entryList(QDir::Files), QStringList());
        QVERIFY(QFile::exists(recordingPath)); // the recording goes only when the sheet closes
        sheet.handleDisappear();
        QVERIFY(!QFile::exists(recordingPath));
    }
};

QTEST_MAIN(TestTrimSheetUploadRoad)
#include "tst_e2e_trimsheetupload.moc"
