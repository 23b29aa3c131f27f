#include "Analytics.h"
#include "DiscussionComposer.h"
#include "PageSnapshot.h"
#include "PlaybackTime.h"
#include "RecordingAnalyticsClient.h"
#include "ReferenceCommentRows.h"
#include "ReferenceFixture.h"
#include "ReferenceNoteRows.h"
#include "WarningGuard.h"

#include <QQuickItem>

#include <cmath>

using namespace ReferenceTest;

namespace {

const QString commentsPath = QStringLiteral("/rest/v1/comments");
const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

ReferenceNote note(int n, std::optional<double> x, std::optional<qint64> at = std::nullopt)
{
    return ReferenceNote{id(n), QStringLiteral("Note %1: the spacing under the header breathes.").arg(n), x, x, at, noon};
}

ReferenceComment comment(int n, const QString &user, const QDateTime &at, std::optional<qint64> moment = std::nullopt,
                         bool withAuthor = true)
{
    ReferenceComment c{id(n), QUuid(user), QStringLiteral("Comment %1 on the rhythm of the cards.").arg(n), at,
                       std::nullopt, moment, std::nullopt};
    if (withAuthor)
        c.author = ReferencePerson{QUuid(user), QStringLiteral("ana"), QStringLiteral("Ana Lima"), std::nullopt};
    return c;
}

QVariant role(const QAbstractItemModel &model, int row, const QByteArray &name)
{
    return model.data(model.index(row, 0), model.roleNames().key(name));
}

} // namespace

class TestReferencePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void playbackTimes_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00.0";
        QTest::newRow("four seconds") << 4000.0 << "0:04.0";
        QTest::newRow("minutes unpadded") << 83500.0 << "1:23.5";
        QTest::newRow("ten minutes") << 600000.0 << "10:00.0";
        QTest::newRow("hours stay minutes") << 3725049.0 << "62:05.0";
        QTest::newRow("seconds rounded after the minutes") << 12345.0 << "0:12.3";
        QTest::newRow("negative") << -250.0 << "0:00.0";
        QTest::newRow("not a number") << std::nan("") << "0:00.0";
    }
    void playbackTimes()
    {
        QFETCH(double, ms);
        QTEST(formatPlaybackTime(ms), "text");
    }

    void captions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("badges");
        QTest::newRow("still") << "u/shot.png" << QStringList{"Pin 1", "Whole reference", "Pin 3"}
                               << QList<bool>{true, false, true};
        QTest::newRow("clip") << "motion/abc/v3.mp4" << QStringList{"0:04.2 · Pin 1", "1:23.5 · Whole clip", "Pin 3"}
                              << QList<bool>{true, false, true};
    }
    void captions()
    {
        QFETCH(QString, path);
        const bool clip = path.startsWith("motion/");
        ReferenceStore store(entry(7, path));
        store.notes()->setNotes({note(1, 0.5, clip ? std::optional<qint64>(4200) : std::nullopt),
                                 note(2, std::nullopt, clip ? std::optional<qint64>(83500) : std::nullopt), note(3, 0.2)});
        ReferenceNoteRows rows;
        rows.setStore(&store);
        QStringList captions;
        QList<bool> badges;
        for (int row = 0; row < rows.rowCount(); ++row) {
            captions.append(role(rows, row, "caption").toString());
            badges.append(role(rows, row, "hasBadge").toBool());
        }
        QTEST(captions, "captions");
        QTEST(badges, "badges");
        QCOMPARE(rows.addButtonTitle(), clip ? "Annotate this moment" : "Add annotation");
        QVERIFY(rows.emptyMessage().startsWith(clip ? "Pause on a moment, click a detail" : "Click a detail on the design"));
    }

    void rowMarksAndErrorLine()
    {
        ReferenceStore store(entry(7));
        store.notes()->setNotes({note(1, 0.5), note(2, 0.6)});
        ReferenceNoteRows rows;
        rows.setStore(&store);
        QSignalSpy marks(&rows, &QAbstractItemModel::dataChanged);

        store.noteFocus()->setComposer(ReferenceStore::NoteComposer{id(2), 0.6, 0.6, std::nullopt, "Edit"});
        QCOMPARE(role(rows, 1, "isActive").toBool(), true); // open in the composer
        QCOMPARE(role(rows, 0, "isActive").toBool(), false);
        QVERIFY(!marks.isEmpty());

        rows.hoverEntered(id(1));
        rows.hoverEntered(id(2)); // straight from row 1 onto row 2
        rows.hoverLeft(id(1));    // row 1's hover-out arrives last
        QCOMPARE(store.noteFocus()->highlightedNoteID(), id(2));
        QCOMPARE(role(rows, 1, "isBadgeActive").toBool(), true);
        rows.hoverLeft(id(2));
        QVERIFY(!store.noteFocus()->highlightedNoteID());

        store.notes()->setError(ReferenceStore::notesErrorMessage);
        QVERIFY(!rows.showsError()); // hidden while a note is open
        store.dismissNote();
        store.dismissNote();
        QVERIFY(rows.showsError());
        QCOMPARE(rows.errorText(), "Your annotations are unavailable right now.");
    }

    void commentRows_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("date");
        QTest::newRow("hours") << noon.addSecs(-3 * 3600) << "3 hr. ago";
        QTest::newRow("yesterday") << noon.addDays(-1) << "yesterday";
        QTest::newRow("last week") << noon.addDays(-8) << "last wk.";
    }
    void commentRows()
    {
        QFETCH(QDateTime, at);
        Fixture f;
        ReferenceStore store(entry(7), f.services());
        store.comments()->setComments({comment(1, userA, at, 4200), comment(2, authorB, at, std::nullopt, false)});
        ReferenceCommentRows rows;
        rows.setClock(&f.clock);
        rows.setStore(&store);
        QTEST(role(rows, 0, "relativeDate").toString(), "date");
        QCOMPARE(role(rows, 0, "isMine").toBool(), true);
        QCOMPARE(role(rows, 1, "isMine").toBool(), false);
        QCOMPARE(role(rows, 0, "displayName").toString(), "Ana Lima");
        QCOMPARE(role(rows, 1, "displayName").toString(), "Vorla member");
        QCOMPARE(role(rows, 0, "momentText").toString(), "0:04.2");
        QCOMPARE(role(rows, 1, "hasMoment").toBool(), false);
    }

    void composerPostsOnceAndResets()
    {
        Fixture f;
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        ReferenceStore store(entry(7, "motion/abc/v3.mp4"), f.services());
        DiscussionComposer composer;
        composer.setStore(&store);
        QVERIFY(composer.offersMoment());
        composer.setText(" \n ");
        QVERIFY(!composer.canPost());
        composer.setText("Nice");
        QVERIFY(composer.canPost());
        QCOMPARE(composer.momentLabel(), "Attach a moment");
        store.playback()->setTimeMs(4000);
        composer.setAttachMoment(true);
        QCOMPARE(composer.momentLabel(), "At 0:04.0");

        f.holdRequestsTo(commentsPath);
        QCoro::Task<bool> first = composer.post();
        QVERIFY(composer.isPosting());
        QVERIFY(!composer.canPost());
        QVERIFY(!await(composer.post())); // a second press posts nothing
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.fake.answerHeld(ScriptedResponse::error(500, "XX000", "down"));
        QVERIFY(!await(std::move(first)));
        QCOMPARE(composer.text(), "Nice"); // kept for another try
        QVERIFY(composer.attachMoment());
        QCOMPARE(store.comments()->errorText(), "Couldn’t post your comment. Please try again.");

        f.fake.setHandler({});
        f.fake.on("POST", commentsPath,
                  ScriptedResponse::json(QJsonObject{{"id", uuid(9)}, {"created_at", "2026-01-01T11:00:00Z"}}, 201));
        QVERIFY(await(composer.post()));
        QCOMPARE(composer.text(), "");
        QVERIFY(!composer.attachMoment());
        QCOMPARE(store.comments()->count(), 1);
        QTRY_COMPARE(analytics->captures().size(), 1);
        QCOMPARE(analytics->captures().first().event, "comment_posted");
        QCOMPARE(analytics->captures().first().properties.value("surface").toString(), "reference_detail");
        Analytics::setClient(nullptr);
    }

    void panelStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("discussion") << "discussion";
        QTest::newRow("discussion-empty") << "discussion-empty";
        QTest::newRow("discussion-loading") << "discussion-loading";
        QTest::newRow("annotations") << "annotations";
        QTest::newRow("annotations-empty-clip") << "annotations-empty-clip";
    }
    void panelStates()
    {
        QFETCH(QString, state);
        Fixture f;
        const bool clip = state.endsWith("clip") || state == "annotations";
        ReferenceStore store(entry(7, clip ? "motion/abc/v3.mp4" : "u/shot.png"), f.services());
        if (state == "discussion") {
            store.comments()->setComments({comment(1, userA, noon.addSecs(-3 * 3600), 4200),
                                           comment(2, authorB, noon.addDays(-1), std::nullopt, false),
                                           comment(3, authorB, noon.addSecs(-600), 83500)});
            store.comments()->setError(ReferenceStore::postCommentErrorMessage);
        }
        if (state != "discussion-loading")
            store.comments()->setLoaded(true);
        if (state.startsWith("annotations")) {
            store.layout()->setTab(ReferenceStore::Tab::Annotations);
            store.notes()->setLoaded(true);
        }
        if (state == "annotations") {
            store.notes()->setNotes({note(1, 0.3, 4200), note(2, std::nullopt), note(3, 0.7, 83500)});
            store.noteFocus()->setSelectedNoteID(id(1));
            store.noteFocus()->setHighlightedNoteID(id(3));
        }

        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferencePanel", {{"store", QVariant::fromValue(&store)}}, {340, 640}),
                 qPrintable(snapshot.failure()));
        if (state == "discussion") {
            QVERIFY(snapshot.item("commentsError")->isVisible());
            QVERIFY(!snapshot.item("commentsEmpty")->isVisible());
            QVERIFY(snapshot.item("momentChip") == nullptr || !snapshot.item("momentChip")->isVisible()); // a still
        }
        if (state == "discussion-empty")
            QVERIFY(snapshot.item("commentsEmpty")->isVisible());
        if (state == "discussion-loading")
            QVERIFY(snapshot.item("commentsSpinner")->isVisible());
        if (state == "annotations") {
            QVERIFY(!snapshot.item("notesEmpty")->isVisible());
            QVERIFY(!snapshot.item("notesError")->isVisible());
        }
        if (state == "annotations-empty-clip")
            QVERIFY(snapshot.item("notesEmpty")->isVisible());
        QVERIFY2(snapshot.write("ReferencePanel", state), qPrintable(snapshot.failure()));
    }

    void theDiscussionStartsAfreshOnEachShow()
    {
        Fixture f;
        ReferenceStore store(entry(7), f.services());
        store.comments()->setLoaded(true);
        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferencePanel", {{"store", QVariant::fromValue(&store)}}, {340, 640}),
                 qPrintable(snapshot.failure()));
        snapshot.item("commentField")->setProperty("text", "A draft");
        QSignalSpy tabs(store.layout(), &ReferencePageLayout::tabChanged);
        QMetaObject::invokeMethod(snapshot.item("discussionTab"), "clicked");
        QCOMPARE(tabs.count(), 0); // the selected tab again: no change
        QMetaObject::invokeMethod(snapshot.item("annotationsTab"), "clicked");
        QCOMPARE(store.layout()->tab(), ReferenceStore::Tab::Annotations);
        QVERIFY(snapshot.settle());
        QMetaObject::invokeMethod(snapshot.item("discussionTab"), "clicked");
        QVERIFY(snapshot.settle());
        QCOMPARE(snapshot.item("commentField")->property("text").toString(), QString());
    }
};

QTEST_MAIN(TestReferencePanel)
#include "tst_reference_panel.moc"
