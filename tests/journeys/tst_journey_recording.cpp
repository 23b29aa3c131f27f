// Recording the screen, as a user walks it from the main window: an area of the screen
// recorded, trimmed, named and kept to themselves, uploaded, and opened on its own page, where
// it plays, starts again at its end, fills its film strip, shows its cover and its breakdown.

#include "Journey.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QVariantList>

#include <algorithm>

namespace {

// The reference page's player, read as the page reads it.
QObject *pagePlayback(const Journey &user)
{
    QQuickItem *media = user.item(QStringLiteral("referenceMediaView"));
    QObject *store = media ? media->property("store").value<QObject *>() : nullptr;
    return store ? store->property("playback").value<QObject *>() : nullptr;
}

bool filmStripFilled(QObject *playback)
{
    const QVariantList frames = playback->property("frames").toList();
    return !frames.isEmpty()
           && std::ranges::all_of(frames, [](const QVariant &frame) { return !frame.value<QImage>().isNull(); });
}

} // namespace

class TestRecordingJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!Journey::recordTestPicture())
            QSKIP("gst-launch-1.0 is not installed");
    }

    void recordsAnAreaAndOpensTheUploadedClip()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("recorder")), user.why());

        // "New recording" puts the recording bar up; Area covers the screen to drag on.
        QVERIFY2(user.click("newRecordingRow"), user.why());
        QVERIFY2(user.waitForWindow("recordingBarWindow"), user.why());
        QVERIFY2(user.clickIn("recordingBarWindow", "areaButton"), user.why());
        QVERIFY2(user.waitForWindow("areaSelectionView"), user.why());
        QVERIFY2(user.dragIn("areaSelectionView", QPointF(100, 100), QPointF(420, 340)), user.why());
        QVERIFY2(user.waitForWindowGone("areaSelectionView"), user.why());

        // After the countdown it records; two seconds later the user stops.
        QVERIFY2(user.waitForIn("recordingBarWindow", "recordingRow"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.itemIn("recordingBarWindow", "elapsedText")->property("text") == "0:02"; },
                                "two seconds recorded"),
                 user.why());
        QVERIFY2(user.clickIn("recordingBarWindow", "stopButton"), user.why());
        QVERIFY2(user.waitForWindowGone("recordingBarWindow"), user.why());

        // The trim sheet shows the clip; the user cuts off its first moments.
        QVERIFY2(user.waitFor("recordingTrimSheet/trimTrack"), user.why());
        const auto range = [&] { return user.item("recordingTrimSheet/rangeText")->property("plain").toString(); };
        // Two seconds on the recording bar's clock make a clip of about two seconds (1.9 s on a
        // busy machine).
        static const QRegularExpression wholeClip(QStringLiteral("^0:00\\.0 – 0:0(1\\.[5-9]|2\\.\\d)"));
        QVERIFY2(user.waitUntil([&] { return wholeClip.match(range()).hasMatch(); }, "the whole clip's range"), user.why());
        const QString whole = range();
        QVERIFY2(user.drag("recordingTrimSheet/startHandle", QPointF(user.sceneRect("recordingTrimSheet/trimTrack").width() / 8, 0)),
                 user.why());
        QVERIFY2(user.waitUntil([&] { return range() != whole && !range().startsWith("0:00.0"); }, "a later start"),
                 user.why());
        QVERIFY2(user.snapshot("recording", "trim"), user.why());

        // Its details: a name, and kept private.
        QVERIFY2(user.click("recordingTrimSheet/nextButton"), user.why());
        QVERIFY2(user.waitFor("recordingTrimSheet/nameField"), user.why());
        QVERIFY2(user.click("recordingTrimSheet/nameField"), user.why());
        QVERIFY2(user.type("Ball bounce"), user.why());
        QVERIFY2(user.click("recordingTrimSheet/visibilityMenu"), user.why());
        QVERIFY2(user.click("privateItem"), user.why());
        QVERIFY2(user.snapshot("recording", "details"), user.why());

        // Uploaded and analysed, it opens on its own page.
        QVERIFY2(user.click("recordingTrimSheet/uploadButton"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.shows("recordingTrimSheet/openButton"); }, "the upload's end"), user.why());
        const QJsonArray rows = user.rows("samples?select=name,is_public,tokens_data&user_id=eq." + user.userID());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()["name"].toString(), QStringLiteral("Ball bounce"));
        QCOMPARE(rows.first()["is_public"].toBool(), false);
        QVERIFY(!rows.first()["tokens_data"].isNull());
        QVERIFY2(user.click("recordingTrimSheet/openButton"), user.why());
        QVERIFY2(user.waitForText("referenceTitle", "Ball bounce"), user.why());

        // It plays, and at its end starts again instead of failing.
        QObject *playback = pagePlayback(user);
        QVERIFY(playback);
        QVERIFY2(user.waitUntil([&] { return playback->property("isReady").toBool() || playback->property("failed").toBool(); },
                                "the clip to load"),
                 user.why());
        QVERIFY(!user.shows("clipFailure"));
        QVERIFY2(user.waitUntil([&] { return playback->property("timeMs").toDouble() > 1000; }, "a second played"), user.why());
        QVERIFY2(user.waitUntil([&] { return playback->property("timeMs").toDouble() < 500; }, "the clip to start again"),
                 user.why());
        QVERIFY(!user.shows("clipFailure"));
        QVERIFY(playback->property("isPlaying").toBool());
        // Its film strip fills, its cover shows at the area's size, and its breakdown is there.
        QVERIFY2(user.waitUntil([&] { return filmStripFilled(playback); }, "the film strip"), user.why());
        QVERIFY2(user.waitUntil([&] { return user.item("poster")->property("sourceSize").toSize() == QSize(320, 240); },
                                "the cover"),
                 user.why());
        if (!user.shows("breakdown"))
            QVERIFY2(user.click("breakdownHeader"), user.why());
        QVERIFY2(user.waitFor("breakdown"), user.why());
        QVERIFY2(user.waitForGone("breakdownPlaceholder"), user.why());
        QVERIFY2(user.snapshot("recording", "clip-page"), user.why());

        // Quitting while the clip plays takes its player and the recorder down quietly.
        QVERIFY2(user.quit(), user.why());
    }
};

QTEST_MAIN(TestRecordingJourney)
#include "tst_journey_recording.moc"
