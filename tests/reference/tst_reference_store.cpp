#include "BackendRoundTrip.h"
#include "ReferenceFixture.h"
#include "WarningGuard.h"

#include <QMediaPlayer>
#include <QPromise>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ReferenceTest;

namespace {

const QString similarPath = QStringLiteral("/api/samples/00000000-0000-4000-8000-000000000007/similar");

QJsonObject designRow(const QString &owner)
{
    return {{"name", "Checkout"}, {"user_id", owner}, {"created_at", "2025-03-01T10:00:00Z"}};
}

QJsonObject comment(int n, const QString &day)
{
    return {{"id", uuid(n)}, {"user_id", authorB}, {"body", QStringLiteral("C%1").arg(n)}, {"created_at", day}};
}

QJsonObject note(int n)
{
    return {{"id", uuid(n)}, {"body", QStringLiteral("N%1").arg(n)}, {"created_at", "2025-03-01T10:00:00Z"}};
}

QJsonObject related(int n)
{
    return {{"id", uuid(n)}, {"name", QStringLiteral("R%1").arg(n)}};
}

// The answers of a design of author B that loads whole; `failing` names areas that fail.
std::optional<ScriptedResponse> answerFor(const RecordedRequest &r, const QString &owner, const QStringList &failing)
{
    const auto fail = [] { return ScriptedResponse::error(500, "XX000", "down"); };
    if (r.path == "/rest/v1/samples")
        return failing.contains("detail") ? fail() : ScriptedResponse::json(designRow(owner));
    if (r.path == "/rest/v1/profiles")
        return ScriptedResponse::json(QJsonObject{{"id", owner}, {"username", "bo"}});
    if (r.path == "/rest/v1/rpc/fetch_comments")
        return failing.contains("comments") ? fail()
                                            : ScriptedResponse::json(QJsonArray{comment(1, "2025-03-01T10:00:00Z")});
    if (r.path == "/rest/v1/comments")
        return ScriptedResponse::json(QJsonArray{});
    if (r.path == "/rest/v1/vorla_design_annotations")
        return failing.contains("notes") ? fail() : ScriptedResponse::json(QJsonArray{note(4), note(5)});
    if (r.path == similarPath)
        return failing.contains("related") ? fail()
                                           : ScriptedResponse::json(QJsonObject{{"samples", QJsonArray{related(7), related(8)}},
                                                                                {"more_by_author", QJsonArray{related(7)}}});
    if (r.path == "/rest/v1/saves" && r.query.hasQueryItem("limit") && r.query.queryItemValue("limit") == "1")
        return failing.contains("saved") ? fail() : ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(60)}}});
    if (r.path == "/rest/v1/saves")
        return failing.contains("savers") ? fail()
                                          : ScriptedResponse::json(QJsonArray{QJsonObject{
                                                                       {"id", uuid(61)}, {"profiles", QJsonObject{{"username", "cy"}}}}})
                                                .withHeader("Content-Range", "0-0/3");
    if (r.path == "/rest/v1/collection_items")
        return ScriptedResponse::json(QJsonArray{}).withHeader("Content-Range", "*/0");
    if (r.path == "/rest/v1/follows" && r.method == "GET")
        return failing.contains("follow") ? fail() : ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(70)}}});
    if (r.path == "/rest/v1/follows")
        return failing.contains("toggle") ? fail() : ScriptedResponse::empty(201);
    if (r.path == "/rest/v1/sample_views")
        return ScriptedResponse::empty(201);
    return ScriptedResponse::error(404, "PGRST", "no route");
}

void answerEverything(Fixture &f, const QString &owner = authorB, const QStringList &failing = {})
{
    f.fake.setHandler([owner, failing](const RecordedRequest &r) { return answerFor(r, owner, failing); });
}

// A short clip of `seconds` at `width` × `height`, made with GStreamer; empty without it.
QString makeClip(const QTemporaryDir &dir, int seconds, int width, int height,
                 const QString &pattern = QStringLiteral("smpte"))
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        return {};
    const QString file = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess maker;
    maker.start(gst, {"-q", "-e", "videotestsrc", "pattern=" + pattern, QStringLiteral("num-buffers=%1").arg(seconds * 30), "!",
                      QStringLiteral("video/x-raw,width=%1,height=%2,framerate=30/1").arg(width).arg(height), "!",
                      "x264enc", "key-int-max=15", "speed-preset=ultrafast", "!", "mp4mux", "!", "filesink",
                      "location=" + file});
    if (!maker.waitForFinished(120000) || maker.exitCode() != 0)
        return {};
    return file;
}

} // namespace

class TestReferenceStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void opensOnTheTabItAsksFor()
    {
        ReferenceEntry annotations = entry(7);
        annotations.opensAnnotations = true;
        QCOMPARE(ReferenceStore(annotations).layout()->tab(), ReferenceStore::Tab::Annotations);
        QCOMPARE(ReferenceStore(entry(7)).layout()->tab(), ReferenceStore::Tab::Discussion);
    }

    void loadsEverySectionAtOnce()
    {
        Fixture f;
        bool holding = true;
        f.fake.setHandler([&holding](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (holding)
                return std::nullopt;
            return answerFor(r, authorB, {});
        });
        ReferenceStore store(entry(7), f.services());
        QSignalSpy detail(&store, &ReferenceStore::detailChanged);
        bool finished = false;
        QCoro::connect(store.load(), &store, [&finished] { finished = true; });
        // Six requests are in flight before any answer.
        QTRY_COMPARE(f.fake.heldCount(), 6);
        QStringList paths;
        for (const RecordedRequest &r : f.fake.requests())
            paths.append(r.path);
        paths.sort();
        QCOMPARE(paths, (QStringList{similarPath, "/rest/v1/rpc/fetch_comments", "/rest/v1/samples", "/rest/v1/saves",
                                     "/rest/v1/saves", "/rest/v1/vorla_design_annotations"}));
        holding = false;
        const QList<RecordedRequest> held = f.fake.requests();
        for (const RecordedRequest &r : held)
            f.fake.answerHeld(*answerFor(r, authorB, {}));
        QTRY_VERIFY(finished);

        QCOMPARE(store.title(), "Checkout");
        QCOMPARE(store.author()->person.username, QStringLiteral("bo"));
        QVERIFY(!store.loadError());
        QCOMPARE(store.comments()->count(), 1);
        QVERIFY(store.comments()->isLoaded());
        QCOMPARE(store.notes()->count(), 2);
        QVERIFY(store.notes()->isLoaded());
        QCOMPARE(store.related()->similar().size(), 1); // the design itself is left out
        QCOMPARE(store.related()->similar().first().id, id(8));
        QCOMPARE(store.related()->byAuthor().size(), 1); // unchanged
        QCOMPARE(store.related()->savers().size(), 1);
        QCOMPARE(store.related()->saversTotal(), 3);
        QCOMPARE(store.related()->collectionsTotal(), 0);
        QVERIFY(store.isSaved());
        QCOMPARE(store.isFollowing(), true);
        QCOMPARE(f.tableRequests("sample_views").size(), 1);
        VORLA_COMPARE_JSON(f.tableRequests("sample_views").first().json(),
                           QJsonObject({{"sample_id", uuid(7)}, {"viewer_id", userA}}));
        QCOMPARE(detail.count(), 2); // the detail, then the author
        QCOMPARE(store.shareURL()->toString(), f.fake.url().toString() + "/bo/00000000-0000-4000-8000-000000000007");
    }

    void eachAreaFailsOnItsOwn_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("loadError");
        QTest::addColumn<QString>("commentsError");
        QTest::addColumn<QString>("notesError");
        QTest::addColumn<int>("comments");
        QTest::addColumn<int>("notes");
        QTest::newRow("detail") << QStringList{"detail"} << "Couldn’t load this reference." << "" << "" << 1 << 2;
        QTest::newRow("discussion") << QStringList{"comments"} << "" << "Couldn’t load the discussion." << "" << 0 << 2;
        QTest::newRow("annotations") << QStringList{"notes"} << "" << ""
                                     << "Your annotations are unavailable right now." << 1 << 0;
        QTest::newRow("silent areas") << QStringList{"related", "savers", "saved", "follow"} << "" << "" << "" << 1 << 2;
    }
    void eachAreaFailsOnItsOwn()
    {
        QFETCH(QStringList, failing);
        Fixture f;
        answerEverything(f, authorB, failing);
        ReferenceStore store(entry(7), f.services());
        store.setIsSaved(true);
        await(store.load());
        QTEST(store.loadErrorText(), "loadError");
        QTEST(store.comments()->errorText(), "commentsError");
        QTEST(store.notes()->errorText(), "notesError");
        QTEST(store.comments()->count(), "comments");
        QTEST(store.notes()->count(), "notes");
        QVERIFY(store.comments()->isLoaded());
        QVERIFY(store.notes()->isLoaded());
        QCOMPARE(store.isSaved(), !failing.contains("saved")); // a failed lookup counts as not saved
        if (failing.contains("savers")) {
            QVERIFY(store.related()->savers().isEmpty());
            QVERIFY(!store.related()->saversTotal());
        }
        // The follow state and the view wait for the detail.
        const bool detailLoaded = !failing.contains("detail");
        QCOMPARE(store.hasDetail(), detailLoaded);
        QCOMPARE(store.isFollowing(), detailLoaded && !failing.contains("follow") ? std::optional<bool>(true) : std::nullopt);
        QCOMPARE(f.tableRequests("sample_views").size(), detailLoaded ? 1 : 0);
    }

    void whoLooksDecidesFollowAndView_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("hasFollowState");
        QTest::addColumn<int>("views");
        QTest::newRow("someone else's design") << true << authorB << true << 1;
        QTest::newRow("own design") << true << userA << false << 0;
        QTest::newRow("signed out") << false << authorB << true << 0;
    }
    void whoLooksDecidesFollowAndView()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, owner);
        Fixture f(signedIn);
        answerEverything(f, owner);
        ReferenceStore store(entry(7), f.services());
        await(store.load());
        QTEST(store.hasFollowState(), "hasFollowState");
        QCOMPARE(store.isOwnedByCurrentUser(), signedIn && owner == userA);
        if (!signedIn) {
            QCOMPARE(store.isFollowing(), false);
            QVERIFY(!store.isSaved());
        }
        QTEST(int(f.tableRequests("sample_views").size()), "views");
    }

    void followToggles_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("following");
        QTest::addColumn<int>("writes");
        QTest::newRow("unfollow") << true << false << false << 1;
        QTest::newRow("unfollow fails and comes back") << true << true << true << 1;
        QTest::newRow("signed out changes nothing") << false << false << false << 0;
    }
    void followToggles()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, fails);
        Fixture f(signedIn);
        answerEverything(f, authorB, fails ? QStringList{"toggle"} : QStringList{});
        ReferenceStore store(entry(7), f.services());
        await(store.load());
        const std::optional<bool> before = store.isFollowing();
        QSignalSpy changes(&store, &ReferenceStore::isFollowingChanged);
        await(store.toggleFollow());
        if (signedIn) {
            QTEST(store.isFollowingValue(), "following");
            QCOMPARE(changes.count(), fails ? 2 : 1); // flipped at once, then back on failure
        } else {
            QCOMPARE(store.isFollowing(), before);
        }
        int writes = 0;
        for (const RecordedRequest &r : f.tableRequests("follows"))
            writes += r.method != "GET";
        QTEST(writes, "writes");
    }

    void followWaitsForAKnownState()
    {
        Fixture f;
        answerEverything(f, authorB, {"follow"});
        ReferenceStore store(entry(7), f.services());
        await(store.load());
        QVERIFY(!store.hasFollowState());
        await(store.toggleFollow());
        QVERIFY(!store.hasFollowState());
        QCOMPARE(f.tableRequests("follows").size(), 1); // only the lookup
    }

    void aStoreLetGoWhileLoadingIsLeftAlone()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) -> std::optional<ScriptedResponse> { return std::nullopt; });
        auto *store = new ReferenceStore(entry(7), f.services());
        store->startLoad();
        QTRY_COMPARE(f.fake.heldCount(), 6);
        delete store; // the requests are given up; nothing touches the store afterwards
        while (f.fake.heldCount() > 0)
            f.fake.answerHeld(ScriptedResponse::json(QJsonArray{}));
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(f.fake.requests().size(), 6);
    }

    void authorAndShareLinkBeforeTheLoad()
    {
        ReferenceEntry withAuthor = entry(7);
        withAuthor.authorUsername = QStringLiteral("ana lima");
        withAuthor.authorDisplayName = QStringLiteral("Ana");
        ReferenceStore::Services services;
        services.web.webHost = QUrl(QStringLiteral("https://vorla.example"));
        ReferenceStore store(withAuthor, services);
        const auto first = store.authorPerson();
        const auto second = store.authorPerson();
        QCOMPARE(first->displayName, QStringLiteral("Ana"));
        QVERIFY(first->id != second->id); // a fresh id on every read
        QCOMPARE(store.shareURL()->toString(QUrl::FullyEncoded),
                 "https://vorla.example/ana%20lima/00000000-0000-4000-8000-000000000007");

        ReferenceStore own(entry(8), services); // from the user's own library: no author yet
        QVERIFY(!own.authorPerson());
        QVERIFY(!own.shareURL());
    }

    void dismissingANote()
    {
        ReferenceStore store(entry(7));
        store.noteFocus()->setComposer(ReferenceStore::NoteComposer{id(4), 0.5, 0.5, std::nullopt, "Edit"});
        store.noteFocus()->setJustSavedNoteID(id(3));
        QVERIFY(store.noteFocus()->hasActiveNote());
        store.dismissNote(); // the edited note stays selected
        QVERIFY(!store.noteFocus()->composer());
        QCOMPARE(store.noteFocus()->selectedNoteID(), id(4));
        QCOMPARE(store.noteFocus()->justSavedNoteID(), id(3));
        QVERIFY(!store.selectedNote()); // not in the list
        store.dismissNote();
        QVERIFY(!store.noteFocus()->hasActiveNote());
        QVERIFY(!store.noteFocus()->justSavedNoteID());
    }

    void playbackPlaysSeeksAndStops()
    {
        QTemporaryDir dir;
        const QString clip = makeClip(dir, 3, 320, 180);
        if (clip.isEmpty())
            QSKIP("the test clip is made with gst-launch-1.0");
        ReferencePlayback playback;
        playback.seek(-20);
        QCOMPARE(playback.timeMs(), 0.0); // before the length is known nothing clamps but the start
        playback.load(QUrl::fromLocalFile(clip));
        QVERIFY(playback.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(playback.isReady() || playback.failed(), 20000);
        QVERIFY(!playback.failed());
        QTRY_VERIFY_WITH_TIMEOUT(playback.durationMs() > 2900, 10000);
        QCOMPARE(playback.presentationSize(), QSize(320, 180));

        playback.seek(5000, true);
        QCOMPARE(playback.timeMs(), playback.durationMs()); // clamped to the clip
        QVERIFY(!playback.isPlaying());
        playback.togglePlayback();
        QVERIFY(playback.isPlaying());

        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(playback.frames().cbegin(), playback.frames().cend(),
                                             [](const QImage &frame) { return !frame.isNull(); }),
                                 20000);
        for (const QImage &frame : playback.frames())
            QVERIFY(frame.width() <= 220 && frame.height() <= 220);

        playback.load(QUrl::fromLocalFile(clip)); // already loaded: nothing restarts
        QVERIFY(playback.isPlaying());
        playback.unload();
        QCOMPARE(playback.player()->playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(!playback.loadedURL());
    }

    void filmstripFramesKeepTheClipsShape_data()
    {
        QTest::addColumn<QSize>("clipSize");
        QTest::addColumn<QSize>("frameSize");
        QTest::newRow("landscape") << QSize(320, 180) << QSize(220, 123);
        QTest::newRow("portrait") << QSize(180, 320) << QSize(123, 220);
        QTest::newRow("small clips grow to the strip") << QSize(110, 110) << QSize(220, 220);
    }

    void filmstripFramesKeepTheClipsShape()
    {
        QFETCH(QSize, clipSize);
        QFETCH(QSize, frameSize);
        QTemporaryDir dir;
        const QString clip = makeClip(dir, 2, clipSize.width(), clipSize.height(), QStringLiteral("ball"));
        if (clip.isEmpty())
            QSKIP("the test clip is made with gst-launch-1.0");
        QPromise<FilmstripDecoder::Frame> promise;
        promise.start();
        FilmstripDecoder::decode(promise, QUrl::fromLocalFile(clip), 8, 220);
        promise.finish();
        const QList<FilmstripDecoder::Frame> frames = promise.future().results();
        QCOMPARE(frames.size(), 8);
        for (int i = 0; i < frames.size(); ++i) {
            QCOMPARE(frames[i].index, i);
            QCOMPARE(frames[i].image.size(), frameSize);
            if (i > 0) // the ball moves: each frame is from its own time
                QVERIFY2(frames[i].image != frames[i - 1].image, qPrintable(QString::number(i)));
        }
    }

    void aBrokenClipHasNoFilmstrip()
    {
        QTemporaryDir dir;
        QFile broken(dir.filePath("broken.mp4"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a clip");
        broken.close();
        QPromise<FilmstripDecoder::Frame> promise;
        promise.start();
        FilmstripDecoder::decode(promise, QUrl::fromLocalFile(broken.fileName()), 8, 220);
        promise.finish();
        QVERIFY(promise.future().results().isEmpty());
    }

    void aBrokenClipFails()
    {
        QTemporaryDir dir;
        QFile broken(dir.filePath("broken.mp4"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a clip");
        broken.close();
        ReferencePlayback playback;
        playback.load(QUrl::fromLocalFile(broken.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(playback.failed(), 20000);
        QVERIFY(!playback.isReady());
    }
};

QTEST_MAIN(TestReferenceStore)
#include "tst_reference_store.moc"
