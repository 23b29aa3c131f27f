// The recording trim sheet draws each step offscreen from fixture state without a QML warning,
// shows the model's texts and enabling, and its trim track turns handle drags into the range.
#include "LibraryNotifications.h"
#include "PageSnapshot.h"
#include "ShellButtonStyle.h"
#include "TrimSheetFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace TrimSheetTest;

namespace {

QString text(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName);
}

bool shown(PageSnapshot &snapshot, const QString &objectName)
{
    QQuickItem *item = snapshot.item(objectName);
    return item && item->isVisible();
}

} // namespace

class TestTrimSheetViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("texts"); // objectName=text
        QTest::newRow("trim") << "trim" << QStringList{"discardButton", "saveButton", "nextButton", "trimTrack"}
                              << QStringList{"sheetErrorLine", "backButton", "doneButton", "openButton"}
                              << QStringList{"rangeText=<font color=\"#d8d8d8\">0:02.0 – 0:09.5</font><font "
                                             "color=\"#888888\">&nbsp;&nbsp;·&nbsp;&nbsp;7.5&nbsp;s</font>",
                                             "timeText=0:00.0"};
        QTest::newRow("unreadable") << "unreadable" << QStringList{"discardButton", "sheetErrorLine"}
                                    << QStringList{}
                                    << QStringList{"sheetErrorLine=This recording couldn’t be opened."};
        QTest::newRow("details") << "details"
                                 << QStringList{"backButton", "uploadButton", "nameField", "clipThumbnail",
                                                "appSourceField", "platformMenu", "workTypeMenu", "collectionsButton",
                                                "visibilityMenu"}
                                 << QStringList{"discardButton", "nextButton", "sheetErrorLine"}
                                 << QStringList{"nameHelp=Include the app and interaction, e.g. Linear · Creating an issue.",
                                                "uploadButton=Upload", "nameField=Checkout"};
        QTest::newRow("details, export failed")
            << "details-failed" << QStringList{"sheetErrorLine", "uploadButton"} << QStringList{}
            << QStringList{"sheetErrorLine=Couldn’t prepare the clip. Please try again.", "uploadButton=Upload"};
        QTest::newRow("uploading 42") << "uploading" << QStringList{"hideButton", "clipBox", "progressBar", "uploadingStatus"}
                                      << QStringList{"backButton", "uploadButton", "readingStatus"}
                                      << QStringList{"stageTitle=Uploading your video", "uploadingStatus=Checkout",
                                                     "hideHint=You can hide this. It keeps going and shows up in your "
                                                     "library when it’s ready."};
        QTest::newRow("processing") << "processing" << QStringList{"hideButton", "uploadingStatus"}
                                    << QStringList{"progressBar", "readingStatus"}
                                    << QStringList{"stageTitle=Preparing your video"};
        QTest::newRow("analyzing") << "analyzing" << QStringList{"hideButton", "readingStatus"}
                                   << QStringList{"progressBar", "uploadingStatus"}
                                   << QStringList{"stageTitle=Vorlaing your video",
                                                  "readingStatus=Reading the type…"};
        QTest::newRow("saved") << "saved" << QStringList{"showInFileManagerButton", "doneButton", "savedFileName"}
                               << QStringList{"discardButton", "openButton"}
                               << QStringList{"savedFileName=Vorla recording 2026-03-07 at 09.05.07.mov",
                                              "savedFolder=Saved to Videos › Vorla",
                                              "showInFileManagerButton=Show in File Manager"};
        QTest::newRow("done, public") << "done-public"
                                      << QStringList{"doneButton", "openButton", "recordAnotherButton", "shareButton"}
                                      << QStringList{"discardButton"}
                                      << QStringList{"doneTitle=Uploaded and saved to “Boards”"};
        QTest::newRow("done, private") << "done-private" << QStringList{"recordAnotherButton"}
                                       << QStringList{"shareButton"}
                                       << QStringList{"doneTitle=Uploaded and saved",
                                                      "doneText=Vorla pulled out the colors, type and motion. It’s "
                                                      "private, so only you can see it."};
    }
    void steps()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, texts);
        Fixture f;
        if (state == QLatin1String("unreadable"))
            f.media->probeAnswer = std::nullopt;
        if (state.startsWith(QLatin1String("done")))
            f.media->probeAnswer = MediaProbe{12, QSize(886, 1920)};
        TrimSheetModel &model = f.open();
        if (state != QLatin1String("unreadable"))
            model.setRange(2, 9.5);
        const bool uploadStep = state == QLatin1String("uploading") || state == QLatin1String("processing")
                                || state == QLatin1String("analyzing");
        if (state.startsWith(QLatin1String("details")) || uploadStep) {
            Collection boards;
            boards.id = QUuid::createUuid();
            boards.name = QStringLiteral("Boards");
            model.collections()->setCollections({boards});
            model.continueToDetails();
            model.details()->setName(QStringLiteral("Checkout"));
        }
        if (state == QLatin1String("details-failed")) {
            f.media->exportSucceeds = false;
            model.upload();
        }
        if (uploadStep) {
            f.uploads->uploadMs = 60000; // still running when drawn
            f.uploads->stages = {MotionUploadStage::preparing(), MotionUploadStage::uploading(42)};
            if (state != QLatin1String("uploading"))
                f.uploads->stages.append(MotionUploadStage::processing());
            if (state == QLatin1String("analyzing"))
                f.uploads->stages.append(MotionUploadStage::analyzing());
            model.upload();
            if (state == QLatin1String("analyzing"))
                f.clock.advance(2200);
        }
        if (state == QLatin1String("saved"))
            model.saveToVideos();
        if (state.startsWith(QLatin1String("done"))) {
            Collection boards;
            boards.id = QUuid::createUuid();
            boards.name = QStringLiteral("Boards");
            model.collections()->setCollections({boards});
            model.collections()->setChosen({boards.id});
            model.details()->setName(QStringLiteral("Checkout"));
            model.setUsername(QStringLiteral("ana"));
            model.details()->setIsPublic(state == QLatin1String("done-public"));
            if (state == QLatin1String("done-private"))
                model.collections()->setChosen({});
            model.showDone({QUuid::createUuid(), QStringLiteral("motion/abc/v1.jpg")});
            f.clock.advance(TrimOutcome::checkDelayMs);
        }

        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingTrimSheet"),
                               {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 760)),
                 qPrintable(snapshot.failure()));
        for (const QString &name : visible)
            QVERIFY2(shown(snapshot, name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!shown(snapshot, name), qPrintable(name));
        for (const QString &pair : texts) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(text(snapshot, name), pair.section(QLatin1Char('='), 1));
        }
        if (state == QLatin1String("unreadable")) {
            QVERIFY(!snapshot.item(QStringLiteral("nextButton"))->isEnabled());
            QVERIFY(!snapshot.item(QStringLiteral("saveButton"))->isEnabled());
        }
        if (state == QLatin1String("uploading")) {
            QQuickItem *row = snapshot.item(QStringLiteral("uploadStep0"));
            QVERIFY(row);
            const QList<QQuickItem *> parts = row->childItems();
            QStringList rowTexts;
            for (QQuickItem *part : parts) {
                if (part->objectName() == QLatin1String("percent") || part->objectName() == QLatin1String("label"))
                    rowTexts.append(part->property("text").toString());
            }
            QCOMPARE(rowTexts, (QStringList{"Upload", "42%"}));
            QQuickItem *bar = snapshot.item(QStringLiteral("progressBar"));
            QCOMPARE(snapshot.item(QStringLiteral("progressFill"))->width(), bar->width() * 0.42);
            QCOMPARE(snapshot.item(QStringLiteral("clip"))->height(), model.clip()->boxHeight());
        }
        if (state.startsWith(QLatin1String("done"))) {
            // The layout draws the box on whole pixels.
            QVERIFY(std::abs(snapshot.item(QStringLiteral("doneCover"))->width() - model.clip()->coverBoxWidth()) < 1);
            QVERIFY(std::abs(snapshot.item(QStringLiteral("doneCover"))->height() - model.clip()->coverBoxHeight()) < 1);
            QCOMPARE(snapshot.item(QStringLiteral("checkBadge"))->opacity(), 1.0);
        }
        // Done is the saved step's main button and sits beside Open on the done step.
        if (state == QLatin1String("saved") || state.startsWith(QLatin1String("done")))
            QCOMPARE(snapshot.item(QStringLiteral("doneButton"))->property("kind").toInt(),
                     int(state == QLatin1String("saved") ? ShellButtonStyle::Primary : ShellButtonStyle::Secondary));
        QVERIFY2(snapshot.write(QStringLiteral("RecordingTrimSheet"), state), qPrintable(snapshot.failure()));
    }

    // Ctrl+Return goes on from the trim step and uploads from the details step; Return opens
    // the uploaded design on the done step and closes the saved step. Elsewhere the keys do
    // nothing.
    void keysActOnTheStep_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        const int ctrl = int(Qt::ControlModifier);
        const int none = int(Qt::NoModifier);
        QTest::newRow("trim, Ctrl+Return") << "trim" << int(Qt::Key_Return) << ctrl << "details";
        QTest::newRow("trim, Ctrl+Enter") << "trim" << int(Qt::Key_Enter) << ctrl << "details";
        QTest::newRow("trim, Return") << "trim" << int(Qt::Key_Return) << none << "nothing";
        QTest::newRow("details, Ctrl+Return") << "details" << int(Qt::Key_Return) << ctrl << "upload";
        QTest::newRow("details, Return") << "details" << int(Qt::Key_Return) << none << "nothing";
        QTest::newRow("done, Return") << "done" << int(Qt::Key_Return) << none << "open";
        QTest::newRow("done, Ctrl+Return") << "done" << int(Qt::Key_Return) << ctrl << "nothing";
        QTest::newRow("saved, Enter") << "saved" << int(Qt::Key_Enter) << none << "close";
        QTest::newRow("saved, Ctrl+Return") << "saved" << int(Qt::Key_Return) << ctrl << "nothing";
    }
    void keysActOnTheStep()
    {
        QFETCH(QString, state);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        Fixture f;
        TrimSheetModel &model = f.open();
        model.details()->setName(QStringLiteral("Checkout"));
        if (state == QLatin1String("details"))
            model.continueToDetails();
        if (state == QLatin1String("done"))
            model.showDone({QUuid::createUuid(), QStringLiteral("motion/abc/v1.jpg")});
        if (state == QLatin1String("saved"))
            model.saveToVideos();
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingTrimSheet"),
                               {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 760)),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.root()->property("opened").toBool());
        QSignalSpy dismissed(&model, &TrimSheetModel::dismissRequested);
        const TrimSheetModel::Step before = model.step();
        QTest::keyClick(snapshot.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QString seen = QStringLiteral("nothing");
        if (f.posted.size() == 1 && f.posted.first().startsWith(LibraryNotifications::openReferenceEntry))
            seen = QStringLiteral("open");
        else if (dismissed.size() == 1)
            seen = QStringLiteral("close");
        else if (f.media->exports.size() == 1 && state == QLatin1String("details"))
            seen = QStringLiteral("upload");
        else if (model.step() != before)
            seen = TrimSheetModel::stepName(model.step());
        QCOMPARE(seen, effect);
    }

    // The Collections menu lists the collections; picking one chooses it for the upload and
    // names it on the button, picking it again takes it back.
    void collectionsMenuChoosesForTheUpload()
    {
        Fixture f;
        TrimSheetModel &model = f.open();
        Collection boards;
        boards.id = QUuid::createUuid();
        boards.name = QStringLiteral("Boards");
        model.collections()->setCollections({boards});
        model.continueToDetails();
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingTrimSheet"),
                               {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 760)),
                 qPrintable(snapshot.failure()));
        QQuickItem *button = snapshot.item(QStringLiteral("collectionsButton"));
        QVERIFY(button);
        const auto title = [button] {
            return button->property("contentItem").value<QObject *>()->property("title").toString();
        };
        QCOMPARE(title(), QStringLiteral("None"));
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QQuickItem *entry = snapshot.item(QStringLiteral("collection-Boards"));
        QVERIFY(entry);
        QVERIFY(!entry->property("checked").toBool());
        QVERIFY(!shown(snapshot, QStringLiteral("noCollections")));
        QVERIFY(QMetaObject::invokeMethod(entry, "triggered"));
        QCOMPARE(model.collections()->chosen(), QSet<QUuid>{boards.id});
        QCOMPARE(title(), QStringLiteral("Boards"));
        QTRY_VERIFY(snapshot.item(QStringLiteral("collection-Boards"))->property("checked").toBool());
        QVERIFY(QMetaObject::invokeMethod(snapshot.item(QStringLiteral("collection-Boards")), "triggered"));
        QVERIFY(model.collections()->chosen().isEmpty());
    }

    // The done step's capsule buttons: white at 0.07, 0.11 under the pointer, 0.14 while pressed.
    void pillButtonFill_data()
    {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("press");
        QTest::addColumn<double>("opacity");
        QTest::newRow("at rest") << false << false << 0.07;
        QTest::newRow("hovered") << true << false << 0.11;
        QTest::newRow("pressed while hovered") << true << true << 0.14;
    }
    void pillButtonFill()
    {
        QFETCH(bool, hover);
        QFETCH(bool, press);
        QFETCH(double, opacity);
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.Recording\nItem {\n"
                                   "  RecordingPillButton { objectName: \"pill\"; x: 20; y: 20; text: \"Share\" }\n}\n",
                                   {}, QSize(200, 100)),
                 qPrintable(snapshot.failure()));
        QQuickItem *pill = snapshot.item(QStringLiteral("pill"));
        QVERIFY(pill);
        const QPoint centre = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2)).toPoint();
        if (hover)
            QTest::mouseMove(snapshot.window(), centre);
        if (press)
            QTest::mousePress(snapshot.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(pill->property("fillOpacity").toDouble(), opacity);
        if (press)
            QTest::mouseRelease(snapshot.window(), Qt::LeftButton, {}, centre);
    }

    void closingTheSheetLetsTheModelCleanUp()
    {
        Fixture f;
        TrimSheetModel &model = f.open();
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingTrimSheet"),
                               {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 760)),
                 qPrintable(snapshot.failure()));
        QQuickItem *discard = snapshot.item(QStringLiteral("discardButton"));
        QVERIFY(QMetaObject::invokeMethod(discard, "clicked"));
        QTRY_VERIFY(!QFile::exists(f.recordingPath));
        QCOMPARE(f.eventNames(), QStringList{"screen_recording_discarded"});
    }

    void trimTrackDragsMoveTheRange()
    {
        Fixture f;
        f.media->probeAnswer = MediaProbe{60, QSize(1920, 1080)};
        TrimSheetModel &model = f.open();
        model.setRange(10, 20);
        PageSnapshot snapshot(QStringLiteral("recording"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Recording"), QStringLiteral("RecordingTrimSheet"),
                               {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 760)),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.settle());
        QQuickItem *track = snapshot.item(QStringLiteral("trimTrack"));
        QQuickItem *startHandle = snapshot.item(QStringLiteral("startHandle"));
        QVERIFY(track && startHandle);
        const double width = track->width();
        QCOMPARE(startHandle->x(), width / 6);
        QCOMPARE(snapshot.item(QStringLiteral("endHandle"))->x(), width / 3 - 12);
        QCOMPARE(snapshot.item(QStringLiteral("rangeOutline"))->width(), width / 6);
        QVariant cursor;
        for (QObject *child : startHandle->children()) {
            if (QByteArray(child->metaObject()->className()).contains("HoverHandler"))
                cursor = child->property("cursorShape");
        }
        QCOMPARE(cursor.toInt(), int(Qt::SizeHorCursor));

        // Drag the start handle to the middle of the strip: it stops a second before the end.
        const QPoint from = startHandle->mapToScene(QPointF(6, 28)).toPoint();
        const QPoint to = track->mapToScene(QPointF(width / 2, 28)).toPoint();
        QTest::mousePress(snapshot.window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(snapshot.window(), from + (to - from) * step / 8);
        QTest::mouseRelease(snapshot.window(), Qt::LeftButton, {}, to);
        QCOMPARE(model.clip()->start(), 19.0);
        QCOMPARE(model.clip()->end(), 20.0);
        QCOMPARE(model.playhead()->time(), 19.0);
        QVERIFY(f.player->calls.endsWith(QStringLiteral("seek 19")));
        QVERIFY2(snapshot.write(QStringLiteral("RecordingTrimSheet"), QStringLiteral("trim-dragged")),
                 qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestTrimSheetViews)
#include "tst_trimsheetviews.moc"
