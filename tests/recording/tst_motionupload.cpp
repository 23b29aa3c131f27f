// The motion upload against the fake backend as web API and storage, on a manual clock: the
// wire form of the session, the resumable transfer and the polls; every failure with its exact
// text and code; the stages in order.
#include "JsonAssert.h"
#include "MotionUploadFixture.h"
#include "MotionWebApi.h"
#include "ResumableUpload.h"
#include "ServiceEndpoints.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace MotionTest;

namespace {

const QJsonObject ready{{"status", "ready"}, {"analysis_status", "ready"}, {"version", "v7"}};
const QJsonObject processed{{"status", "ready"}, {"version", "v7"}};
const QJsonObject processing{{"status", "processing"}};

constexpr qint64 tenMiB = 10'485'760;

// Why an upload failed, for a check's message (empty when it did not).
QString why(const MotionUploadService::Result &result)
{
    return result ? QString() : result.error().message();
}

} // namespace

class TestMotionUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadsATenMiBClip()
    {
        Fixture f;
        f.serveMotion({processed, ready});
        const QString path = f.clip(tenMiB);
        const MotionUploadService::Result result = f.upload(path);
        QVERIFY2(result.has_value(), qPrintable(why(result)));
        QCOMPARE(result->id, QUuid::fromString(motionId));
        QCOMPARE(result->posterPath, QStringLiteral("motion/6f1c2b8a-0d3e-4a5b-9c7d-112233445566/v7.jpg"));
        QCOMPARE(f.stages, (QStringList{"preparing", "uploading(60)", "uploading(100)", "processing", "analyzing"}));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(f.tus.stored == file.readAll());

        const QList<RecordedRequest> posts = f.requests(QStringLiteral("POST"));
        QCOMPARE(posts.size(), 4); // session, creation, complete, analyze
        const RecordedRequest &create = posts[1];
        QCOMPARE(create.path, QStringLiteral("/storage/v1/upload/resumable/sign"));
        QCOMPARE(create.header("Tus-Resumable"), QByteArray("1.0.0"));
        QCOMPARE(create.header("Upload-Length"), QByteArray("10485760"));
        QCOMPARE(create.header("x-signature"), QByteArray("upload-token"));
        QCOMPARE(create.header("apikey"), QByteArray("anon-key"));
        QVERIFY(!create.hasHeader("Authorization"));
        QCOMPARE(create.body, QByteArray());
        QByteArrayList metadata = create.header("Upload-Metadata").split(',');
        std::sort(metadata.begin(), metadata.end());
        QCOMPARE(metadata, (QByteArrayList{"bucketName bW90aW9uLW9yaWdpbmFscw==", "cacheControl MA==",
                                           "contentType dmlkZW8vcXVpY2t0aW1l",
                                           "objectName " + objectPath.toUtf8().toBase64()}));

        const QList<RecordedRequest> patches = f.requests(QStringLiteral("PATCH"));
        QCOMPARE(patches.size(), 2);
        QCOMPARE(patches[0].path, QStringLiteral("/storage/v1/upload/resumable/upload-1"));
        QCOMPARE(patches[0].header("Upload-Offset"), QByteArray("0"));
        QCOMPARE(patches[0].body.size(), 6'291'456);
        QCOMPARE(patches[1].header("Upload-Offset"), QByteArray("6291456"));
        QCOMPARE(patches[1].body.size(), 4'194'304);
        for (const RecordedRequest &patch : patches) {
            QCOMPARE(patch.header("Content-Type"), QByteArray("application/offset+octet-stream"));
            QCOMPARE(patch.header("x-signature"), QByteArray("upload-token"));
            QCOMPARE(patch.header("apikey"), QByteArray("anon-key"));
            QCOMPARE(patch.header("Tus-Resumable"), QByteArray("1.0.0"));
            QVERIFY(!patch.hasHeader("Authorization"));
        }

        // The web API: bearer tokens, JSON bodies.
        const RecordedRequest &session = posts[0];
        QCOMPARE(session.path, QStringLiteral("/api/motion"));
        QCOMPARE(session.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(session.header("Authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(posts[2].path, QStringLiteral("/api/motion/6f1c2b8a-0d3e-4a5b-9c7d-112233445566"));
        VORLA_COMPARE_JSON(posts[2].json(), (QJsonObject{{"action", "complete"}}));
        VORLA_COMPARE_JSON(posts[3].json(), (QJsonObject{{"action", "analyze"}}));
    }

    void sessionBody_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<double>("cover");
        QTest::addColumn<bool>("sentPublic");
        QTest::addColumn<double>("sentCover");
        QTest::newRow("inspiration, public") << "inspiration" << true << 1.25 << true << 1.25;
        QTest::newRow("inspiration, private") << "inspiration" << false << 1.25 << false << 1.25;
        QTest::newRow("portfolio asks public") << "portfolio" << true << 1.25 << false << 1.25;
        QTest::newRow("Inspiration is not inspiration") << "Inspiration" << true << 1.25 << false << 1.25;
        QTest::newRow("negative cover") << "inspiration" << true << -2.0 << true << 0.0;
        QTest::newRow("cover past the end") << "inspiration" << true << 9.0 << true << 4.5;
    }
    void sessionBody()
    {
        QFETCH(QString, destination);
        QFETCH(bool, isPublic);
        QFETCH(double, cover);
        QFETCH(bool, sentPublic);
        QFETCH(double, sentCover);
        Fixture f;
        f.serveMotion({processed, ready});
        MotionUploadDetails details{QStringLiteral("Checkout flow"), QStringLiteral("Linear"), QStringLiteral("ios"),
                                    QStringLiteral("Onboarding"), destination, isPublic};
        QVERIFY(f.upload(f.clip(1000), details, 4.5, cover).has_value());
        VORLA_COMPARE_JSON(f.requests(QStringLiteral("POST"))[0].json(),
                           (QJsonObject{{"name", "Checkout flow"},
                                        {"source", "Linear"},
                                        {"platform", "ios"},
                                        {"work_type", "Onboarding"},
                                        {"destination", destination},
                                        {"isPublic", sentPublic},
                                        {"duration", 4.5},
                                        {"start", 0},
                                        {"end", 4.5},
                                        {"cover", sentCover},
                                        {"bytes", 1000},
                                        {"mime", "video/quicktime"},
                                        {"permission", true},
                                        {"asTeam", false}}));
    }

    void clipChecks_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << qint64(0) << "This clip couldn’t be read.";
        QTest::newRow("missing") << qint64(-1) << "This clip couldn’t be read.";
        QTest::newRow("one byte over 100 MiB") << qint64(104'857'601)
                                               << "Clips need to be under 100 MB. Try a shorter selection.";
        QTest::newRow("exactly 100 MiB") << qint64(104'857'600) << "";
    }
    void clipChecks()
    {
        QFETCH(qint64, size);
        QFETCH(QString, message);
        Fixture f;
        f.serveMotion({processed, ready});
        const QString path = size < 0 ? f.dir.filePath(QStringLiteral("gone.mov")) : f.clip(size);
        const MotionUploadService::Result result = f.upload(path);
        QCOMPARE(f.stages.first(), QStringLiteral("preparing"));
        if (message.isEmpty()) {
            QVERIFY(result.has_value());
            QCOMPARE(f.requests(QStringLiteral("PATCH")).size(), 17);
            return;
        }
        QVERIFY(!result);
        QCOMPARE(result.error().kind, MotionUploadError::Kind::failure);
        QCOMPARE(result.error().failure, (MotionUploadFailure{message, std::nullopt}));
        QCOMPARE(f.stages, QStringList{"preparing"});
        QVERIFY(f.backend.requests().isEmpty());
    }

    void transferFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("heads");
        QTest::newRow("location on another host") << "foreign location" << MotionUploadFailure::startFailed() << 0 << 0;
        QTest::newRow("location outside the upload path") << "outside location" << MotionUploadFailure::startFailed()
                                                          << 0 << 0;
        QTest::newRow("creation refused") << "creation refused" << MotionUploadFailure::startFailed() << 0 << 0;
        QTest::newRow("every PATCH fails, HEAD says nothing") << "patch 500" << MotionUploadFailure::interrupted() << 4
                                                              << 3;
        QTest::newRow("the file shrinks") << "shrink" << MotionUploadFailure::interrupted() << 1 << 3;
    }
    void transferFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, patches);
        QFETCH(int, heads);
        Fixture f;
        f.serveMotion({processed, ready});
        const QString path = f.clip(tenMiB);
        if (fault == QLatin1String("foreign location"))
            f.tus.location = "http://storage.example.net/storage/v1/upload/resumable/upload-1";
        if (fault == QLatin1String("outside location"))
            f.tus.location = "/storage/v1/object/motion-originals/upload-1";
        if (fault == QLatin1String("creation refused"))
            f.backend.enqueue(QStringLiteral("POST"), QStringLiteral("/storage/v1/upload/resumable/sign"),
                              ScriptedResponse::error(403, QStringLiteral("denied"), QStringLiteral("No.")));
        if (fault == QLatin1String("patch 500")) {
            f.tus.patchFault = [](const RecordedRequest &, int) { return ScriptedResponse::empty(500); };
            f.tus.headFault = [](const RecordedRequest &) { return ScriptedResponse::empty(200); };
        }
        if (fault == QLatin1String("shrink")) {
            f.tus.patchFault = [path](const RecordedRequest &, int) {
                QFile::resize(path, 7'000'000); // after the first chunk went out
                return std::nullopt;
            };
        }
        const MotionUploadService::Result result = f.upload(path);
        QVERIFY(!result);
        QCOMPARE(result.error().failure, (MotionUploadFailure{message, std::nullopt}));
        QCOMPARE(f.requests(QStringLiteral("PATCH")).size(), patches);
        QCOMPARE(f.requests(QStringLiteral("HEAD")).size(), heads);
        QVERIFY(!f.stages.contains(QStringLiteral("processing")));
        if (fault == QLatin1String("patch 500")) {
            // Waits of 1, 2 and 3 s before each HEAD, each followed by the chunk again.
            QList<qint64> gaps;
            const QList<RecordedRequest> all = f.backend.requests();
            for (int i = 1; i < all.size(); ++i) {
                if (all[i].method == QLatin1String("HEAD"))
                    gaps.append(f.times[i] - f.times[i - 1]);
            }
            QCOMPARE(gaps, (QList<qint64>{1000, 2000, 3000}));
        }
        if (fault == QLatin1String("shrink"))
            QCOMPARE(f.stages, (QStringList{"preparing", "uploading(60)"}));
    }

    void recoversWhereStorageSaysItIs_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QList<QByteArray>>("offsets");
        QTest::newRow("last acknowledgement lost") << "lost ack" << QStringList{"uploading(60)"}
                                                   << QList<QByteArray>{"0", "6291456"};
        QTest::newRow("wrong offset acknowledged") << "wrong ack" << QStringList{"uploading(60)", "uploading(100)"}
                                                   << QList<QByteArray>{"0", "0", "6291456"};
        QTest::newRow("HEAD past the end keeps the offset")
            << "head beyond" << QStringList{"uploading(60)", "uploading(100)"}
            << QList<QByteArray>{"0", "6291456", "6291456"};
    }
    void recoversWhereStorageSaysItIs()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, stages);
        QFETCH(QList<QByteArray>, offsets);
        Fixture f;
        f.serveMotion({processed, ready});
        if (fault == QLatin1String("lost ack")) {
            f.tus.patchFault = [&f](const RecordedRequest &request, int number) -> std::optional<ScriptedResponse> {
                if (number != 2)
                    return std::nullopt;
                f.tus.stored += request.body; // stored, but the answer goes missing
                return ScriptedResponse::empty(500);
            };
        }
        if (fault == QLatin1String("wrong ack")) {
            f.tus.patchFault = [](const RecordedRequest &, int number) -> std::optional<ScriptedResponse> {
                if (number != 1)
                    return std::nullopt;
                return ScriptedResponse::empty(204).withHeader("Upload-Offset", "17"); // nothing stored
            };
        }
        if (fault == QLatin1String("head beyond")) {
            f.tus.patchFault = [](const RecordedRequest &, int number) -> std::optional<ScriptedResponse> {
                return number == 2 ? std::optional(ScriptedResponse::empty(500)) : std::nullopt;
            };
            f.tus.headFault = [](const RecordedRequest &) {
                return ScriptedResponse::empty(200).withHeader("Upload-Offset", "99999999");
            };
        }
        const QString path = f.clip(tenMiB);
        const MotionUploadService::Result result = f.upload(path);
        QVERIFY2(result.has_value(), qPrintable(why(result)));
        QCOMPARE(f.stages.mid(1, f.stages.size() - 3), stages);
        QList<QByteArray> sent;
        for (const RecordedRequest &patch : f.requests(QStringLiteral("PATCH")))
            sent.append(patch.header("Upload-Offset"));
        QCOMPARE(sent, offsets);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(f.tus.stored == file.readAll());
    }

    void webApiAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("problem with text and code")
            << ScriptedResponse::json(QJsonObject{{"error", "Quota hit"}, {"code", "quota"}}, 500)
            << int(MotionUploadError::Kind::failure) << "Quota hit" << "quota";
        QTest::newRow("not JSON") << ScriptedResponse{500, {}, "<html>"} << int(MotionUploadError::Kind::failure)
                                  << MotionUploadFailure::genericProblem() << "";
        QTest::newRow("feature switch")
            << ScriptedResponse::json(QJsonObject{{"error", "Make changes from Vorla."}}, 403)
            << int(MotionUploadError::Kind::failure)
            << "Uploading video from the desktop app isn’t switched on yet. Save the clip to Videos for now." << "";
        QTest::newRow("other 403 text") << ScriptedResponse::json(QJsonObject{{"error", "Not yours."}}, 403)
                                        << int(MotionUploadError::Kind::failure) << "Not yours." << "";
        QTest::newRow("code without text") << ScriptedResponse::json(QJsonObject{{"code", "busy"}}, 503)
                                           << int(MotionUploadError::Kind::failure)
                                           << MotionUploadFailure::genericProblem() << "busy";
        QTest::newRow("long text cut") << ScriptedResponse::json(QJsonObject{{"error", QString(400, u'e')}}, 500)
                                       << int(MotionUploadError::Kind::failure) << QString(300, u'e') << "";
    }
    void webApiAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, code);
        Fixture f;
        f.backend.on(QStringLiteral("POST"), QStringLiteral("/api/motion"), answer);
        const MotionUploadService::Result result = f.upload(f.clip(1000));
        QVERIFY(!result);
        QCOMPARE(int(result.error().kind), kind);
        QCOMPARE(result.error().failure,
                 (MotionUploadFailure{message, code.isEmpty() ? std::nullopt : std::optional<QString>(code)}));
        QVERIFY(!f.tus.created);
    }

    void completeAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("empty 2xx body is no JSON") << ScriptedResponse{200, {}, ""} << false;
        QTest::newRow("empty object") << ScriptedResponse::json(QJsonObject{}) << true;
    }
    void completeAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, succeeds);
        Fixture f;
        f.serveMotion({processed, ready});
        f.backend.enqueue(QStringLiteral("POST"), QStringLiteral("/api/motion/") + motionId.toLower(), answer);
        const MotionUploadService::Result result = f.upload(f.clip(1000));
        QCOMPARE(result.has_value(), succeeds);
        if (!succeeds) {
            QCOMPARE(result.error().kind, MotionUploadError::Kind::decoding);
            QVERIFY(!f.stages.contains(QStringLiteral("processing")));
        }
    }

    void waits_data()
    {
        QTest::addColumn<QList<QJsonObject>>("states");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("gets");
        QTest::newRow("processing twice, then ready")
            << QList<QJsonObject>{processing, processing, processed, ready} << "" << 4;
        QTest::newRow("processing failed") << QList<QJsonObject>{processing, {{"status", "failed"}}}
                                           << MotionUploadFailure::processingFailed() << 2;
        QTest::newRow("analysis failed while processing")
            << QList<QJsonObject>{{{"status", "ready"}, {"analysis_status", "failed"}}}
            << MotionUploadFailure::analysisFailed() << 1;
        QTest::newRow("processing failed during the analysis")
            << QList<QJsonObject>{processed, {{"status", "failed"}, {"analysis_status", "ready"}}}
            << MotionUploadFailure::processingFailed() << 2;
    }
    void waits()
    {
        QFETCH(QList<QJsonObject>, states);
        QFETCH(QString, message);
        QFETCH(int, gets);
        Fixture f;
        f.serveMotion(states);
        const MotionUploadService::Result result = f.upload(f.clip(1000));
        const QList<RecordedRequest> polls = f.requests(QStringLiteral("GET"));
        QCOMPARE(polls.size(), gets);
        QStringList bearers;
        for (const RecordedRequest &poll : polls)
            bearers.append(QString::fromUtf8(poll.header("Authorization")));
        QCOMPARE(QSet<QString>(bearers.cbegin(), bearers.cend()).size(), gets); // a fresh token each time
        if (message.isEmpty()) {
            QVERIFY(result.has_value());
            // Polls 2.5 s apart while processing.
            QList<qint64> times;
            const QList<RecordedRequest> all = f.backend.requests();
            for (int i = 0; i < all.size(); ++i) {
                if (all[i].method == QLatin1String("GET"))
                    times.append(f.times[i]);
            }
            QCOMPARE(times[1] - times[0], 2500);
            QCOMPARE(times[2] - times[1], 2500);
            return;
        }
        QVERIFY(!result);
        QCOMPARE(result.error().failure, (MotionUploadFailure{message, std::nullopt}));
    }

    void processingDeadline()
    {
        Fixture f;
        f.serveMotion({});
        f.backend.on(QStringLiteral("GET"), QStringLiteral("/api/motion/") + motionId.toLower(),
                     ScriptedResponse::json(processing));
        const MotionUploadService::Result result = f.upload(f.clip(1000));
        QVERIFY(!result);
        QCOMPARE(result.error().failure, (MotionUploadFailure{MotionUploadFailure::stillProcessing(), std::nullopt}));
        // Ten minutes of polls 2.5 s apart: the first at once, the last at the deadline.
        QCOMPARE(f.requests(QStringLiteral("GET")).size(), 241);
        QCOMPARE(f.stages.last(), QStringLiteral("processing"));
    }

    void posterPath_data()
    {
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<std::optional<QString>>("path");
        QTest::newRow("version") << std::optional<QString>("v7")
                                 << std::optional<QString>("motion/6f1c2b8a-0d3e-4a5b-9c7d-112233445566/v7.jpg");
        QTest::newRow("version as received") << std::optional<QString>("V 2")
                                             << std::optional<QString>("motion/6f1c2b8a-0d3e-4a5b-9c7d-112233445566/V 2.jpg");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
    }
    void posterPath()
    {
        QFETCH(std::optional<QString>, version);
        QFETCH(std::optional<QString>, path);
        QCOMPARE(MotionUploadService::posterPath(version, QUuid::fromString(motionId)), path);
    }

    void storageOrigin_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("origin");
        QTest::newRow("hosted project") << "https://abc.vorla.app" << "" << "https://abc.storage.vorla.app";
        QTest::newRow("local service") << "http://127.0.0.1:54321" << "" << "http://127.0.0.1:54321";
        QTest::newRow("suffix only inside the host") << "https://vorla.app.example.com" << ""
                                                     << "https://vorla.app.example.com";
        QTest::newRow("override") << "https://abc.vorla.app" << "https://files.example.com/x"
                                  << "https://files.example.com";
        QTest::newRow("no host") << "file:///tmp" << "" << "";
    }
    void storageOrigin()
    {
        QFETCH(QString, project);
        QFETCH(QString, override);
        QFETCH(QString, origin);
        ServiceEndpoints endpoints = ServiceEndpoints::builtInDefaults();
        endpoints.backendProjectURL = QUrl(project);
        endpoints.backendStorageURL = QUrl(override);
        QCOMPARE(MotionUploadEnvironment::storageOriginFor(endpoints), QUrl(origin));
        QCOMPARE(ResumableUpload::signURL(QUrl(origin)),
                 origin.isEmpty() ? QUrl() : QUrl(origin + QStringLiteral("/storage/v1/upload/resumable/sign")));
    }
};

QTEST_MAIN(TestMotionUpload)
#include "tst_motionupload.moc"
