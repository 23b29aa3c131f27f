#include "PendingWork.h"
#include "Analytics.h"
#include "RecordingAnalyticsClient.h"
#include "ReferenceFixture.h"
#include "TextMetrics.h"
#include "UuidText.h"
#include "WarningGuard.h"

using namespace ReferenceTest;

namespace {

const QString notesPath = QStringLiteral("/rest/v1/vorla_design_annotations");
const QString commentsPath = QStringLiteral("/rest/v1/comments");

ReferenceNote note(int n, std::optional<double> x = std::nullopt, std::optional<qint64> at = std::nullopt)
{
    return ReferenceNote{id(n), QStringLiteral("N%1").arg(n), x, x, at, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC)};
}

QList<QUuid> ids(const QList<ReferenceNote> &notes)
{
    QList<QUuid> out;
    for (const ReferenceNote &n : notes)
        out.append(n.id);
    return out;
}

// A store with notes loaded by hand, on a fixture that answers every write with `status`.
struct Page : Fixture
{
    explicit Page(const ReferenceEntry &entry, int status = 201, bool signedIn = true)
        : Fixture(signedIn)
        , analytics(std::make_shared<RecordingAnalyticsClient>())
        , store(entry, services())
    {
        Analytics::setClient(analytics);
        if (status == 0) // no standing answers: the test scripts them
            return;
        const ScriptedResponse answer = status < 300 ? ScriptedResponse::empty(status)
                                                     : ScriptedResponse::error(status, "XX000", "down");
        for (const char *method : {"POST", "PATCH", "DELETE"})
            fake.on(method, notesPath, answer);
    }
    ~Page() { Analytics::setClient(nullptr); }

    QJsonObject sentBody(const QString &method) const
    {
        for (const RecordedRequest &r : tableRequests("vorla_design_annotations")) {
            if (r.method == method)
                return r.json().toObject();
        }
        return {};
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics;
    ReferenceStore store;
};

} // namespace

class TestReferenceAnnotations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void aNoteOnAStillOrAClip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("target");
        const QString head = "{\"id\":\"%1\",\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7) + "\",\"body\":\"Tight\"";
        QTest::newRow("whole still") << "u/shot.png" << QVariant() << head + "}" << "whole";
        QTest::newRow("pinned still, clamped") << "u/shot.png" << QVariant(1.7)
                                               << head + ",\"x\":1,\"y\":0}" << "point";
        QTest::newRow("clip at 12,345.8 ms") << "motion/abc/v3.mp4" << QVariant(0.25)
                                             << head + ",\"x\":0.25,\"y\":0,\"timestamp_ms\":12345,\"media_version\":\"v3\"}"
                                             << "point";
    }
    void aNoteOnAStillOrAClip()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, x);
        Page p(entry(7, path));
        p.store.playback()->setTimeMs(12345.8);
        p.store.startPlacingPin();
        QVERIFY(p.store.layout()->isPlacingPin());
        QCOMPARE(p.store.layout()->tab(), ReferenceStore::Tab::Annotations);
        p.store.startNoteAt(x, x.isValid() ? QVariant(-0.5) : QVariant());
        QVERIFY(!p.store.layout()->isPlacingPin());
        QVERIFY(p.store.noteFocus()->composer());
        QVERIFY(!p.store.playback()->isPlaying());
        p.store.noteFocus()->setComposerText(QStringLiteral("  Tight \n"));
        await(p.store.saveNote());

        QCOMPARE(p.store.notes()->count(), 1);
        const ReferenceNote saved = p.store.notes()->notes().first();
        QFETCH(QString, inserted);
        VORLA_COMPARE_JSON(QJsonValue(p.sentBody("POST")),
                           QJsonDocument::fromJson(inserted.arg(UuidText::upper(saved.id)).toUtf8()).object());
        QVERIFY(!p.store.noteFocus()->composer());
        QCOMPARE(p.store.noteFocus()->selectedNoteID(), saved.id);
        QCOMPARE(p.store.noteFocus()->justSavedNoteID(), saved.id);
        QTRY_COMPARE(p.analytics->captures().size(), 2);
        QFETCH(QString, target);
        const QVariantMap properties{{"sample_id", "00000000-0000-4000-8000-000000000007"}, {"target", target}};
        QCOMPARE(p.analytics->captures()[0].event, "design_annotation_started");
        QCOMPARE(p.analytics->captures()[0].properties.value("target"), target);
        QCOMPARE(p.analytics->captures()[1].event, "design_annotation_saved");
        QCOMPARE(p.analytics->captures()[1].properties.value("sample_id"), properties.value("sample_id"));
        QCOMPARE(p.analytics->captures()[1].properties.value("target"), target);
    }

    void textRules_data()
    {
        QTest::addColumn<bool>("comment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sent");
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("blank note sends nothing") << false << " \n\t " << -1;
        QTest::newRow("note of 4001") << false << " " + QString(4001, QLatin1Char('a')) + "\n" << 4000;
        QTest::newRow("note, accents count once") << false << accented.repeated(4001) << 4000;
        QTest::newRow("blank comment sends nothing") << true << " \n " << -1;
        QTest::newRow("comment of 1001") << true << QString(1001, QLatin1Char('c')) << 1000;
        QTest::newRow("comment, accents count once") << true << accented.repeated(1001) << 1000;
    }
    void textRules()
    {
        QFETCH(bool, comment);
        QFETCH(QString, text);
        QFETCH(int, sent);
        Page p(entry(7));
        p.fake.on("POST", commentsPath,
                  ScriptedResponse::json(QJsonObject{{"id", uuid(9)}, {"created_at", "2025-03-03T10:00:00Z"}}, 201));
        QString body;
        if (comment) {
            QCOMPARE(await(p.store.postComment(text, false)), sent > 0);
            if (sent > 0)
                body = p.tableRequests("comments").first().json()["body"].toString();
        } else {
            p.store.startNote(std::nullopt, std::nullopt);
            p.store.noteFocus()->setComposerText(text);
            await(p.store.saveNote());
            if (sent > 0)
                body = p.sentBody("POST").value("body").toString();
            else
                QVERIFY(p.store.noteFocus()->composer()); // stays open
        }
        if (sent < 0) {
            QVERIFY(!p.store.notes()->error());
            QVERIFY(!p.store.comments()->error());
            QVERIFY(p.fake.requests().isEmpty());
            return;
        }
        QCOMPARE(TextMetrics::graphemeCount(body), sent);
        QVERIFY(text.trimmed().startsWith(body));
    }

    void editingKeepsPlaceAndMoment()
    {
        Page p(entry(7, "motion/abc/v3.mp4"), 204);
        p.store.notes()->setNotes({note(1, 0.1, 4200), note(2)});
        p.store.selectNote(p.store.notes()->notes().first());
        QCOMPARE(p.store.playback()->timeMs(), 4200.0); // seeks to the note's moment
        p.store.editSelectedNote();
        QCOMPARE(p.store.noteFocus()->composer()->editingID, id(1));
        QCOMPARE(p.store.noteFocus()->composer()->text, "N1");
        p.store.noteFocus()->setComposerText("Edited");
        await(p.store.saveNote());
        VORLA_COMPARE_JSON(QJsonValue(p.sentBody("PATCH")), QJsonObject({{"body", "Edited"}, {"x", 0.1}, {"y", 0.1}}));
        QCOMPARE(ids(p.store.notes()->notes()), (QList<QUuid>{id(1), id(2)}));
        const ReferenceNote edited = p.store.notes()->notes().first();
        QCOMPARE(edited.body, "Edited");
        QCOMPARE(edited.timestampMs, 4200);
        QCOMPARE(p.store.noteFocus()->justSavedNoteID(), id(1));
        PendingWork::finish();
        QVERIFY(p.analytics->captures().isEmpty()); // an edit records nothing
    }

    void anEditOfADeletedNoteIsSavedAsNew()
    {
        Page p(entry(7));
        p.store.notes()->setNotes({note(1, 0.5)});
        p.store.selectNoteWithID(id(1));
        p.store.editSelectedNote();
        p.store.notes()->remove(id(1));
        await(p.store.saveNote());
        QCOMPARE(p.store.notes()->count(), 1);
        QVERIFY(p.store.notes()->notes().first().id != id(1));
        QVERIFY(p.sentBody("PATCH").isEmpty());
        QCOMPARE(p.sentBody("POST").value("body").toString(), "N1");
    }

    void failuresRestoreAndSaySo_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<QUuid>>("notes");
        QTest::newRow("save") << "save" << "Couldn’t save your annotation. Please try again." << QList<QUuid>{id(1), id(2)};
        QTest::newRow("move") << "move" << "Couldn’t move that pin. Please try again." << QList<QUuid>{id(1), id(2)};
        QTest::newRow("delete") << "delete" << "" << QList<QUuid>{id(1), id(2)};
    }
    void failuresRestoreAndSaySo()
    {
        QFETCH(QString, operation);
        Page p(entry(7), 500);
        p.store.notes()->setNotes({note(1, 0.2), note(2, 0.4)});
        if (operation == "save") {
            p.store.startNote(0.5, 0.5);
            p.store.noteFocus()->setComposerText("Kept");
            await(p.store.saveNote());
            QCOMPARE(p.store.noteFocus()->composer()->text, "Kept"); // stays open with its text
            QVERIFY(!p.store.noteFocus()->isSavingNote());
        } else if (operation == "move") {
            await(p.store.moveNote(id(2), 0.9, -3));
            QCOMPARE(p.store.notes()->notes()[1].x, 0.4); // back where it was
            VORLA_COMPARE_JSON(QJsonValue(p.sentBody("PATCH")), QJsonObject({{"body", "N2"}, {"x", 0.9}, {"y", 0}}));
        } else {
            p.store.selectNoteWithID(id(1));
            QCoro::Task<> deleting = p.store.deleteNote(id(1));
            QCOMPARE(p.store.notes()->count(), 1); // gone at once
            await(std::move(deleting));
            QVERIFY(!p.store.noteFocus()->selectedNoteID()); // the selection stays cleared
        }
        QFETCH(QList<QUuid>, notes);
        QCOMPARE(ids(p.store.notes()->notes()), notes);
        QTEST(p.store.notes()->errorText(), "error");
    }

    void pinsAreNumberedByTheirPlaceInTheList()
    {
        ReferenceStore store(entry(7));
        store.notes()->setNotes({note(1), note(2, 0.5)});
        const auto pinned = store.pinnedNotes();
        QCOMPARE(pinned.size(), 1);
        QCOMPARE(pinned.first().first, 2);
        QCOMPARE(pinned.first().second.id, id(2));
    }

    void aClickWhileWritingMovesThePin()
    {
        Page p(entry(7));
        p.store.startNote(0.1, 0.1);
        p.store.noteFocus()->setComposerText("Draft");
        p.store.startNote(0.6, 0.7);
        p.store.startNote(std::nullopt, std::nullopt); // no point: nothing changes
        QCOMPARE(*p.store.noteFocus()->composer(), (ReferenceStore::NoteComposer{std::nullopt, 0.6, 0.7, std::nullopt, "Draft"}));
        QTRY_COMPARE(p.analytics->captures().size(), 1); // started once
    }

    void theComposerIsReadOnlyWhileSaving()
    {
        Page p(entry(7), 0);
        p.holdRequestsTo(notesPath);
        p.store.startNote(0.5, 0.5);
        p.store.noteFocus()->setComposerText("First");
        QCoro::Task<> saving = p.store.saveNote();
        QTRY_COMPARE(p.fake.heldCount(), 1);
        QVERIFY(p.store.noteFocus()->isSavingNote());
        p.store.noteFocus()->setComposerText("Typed meanwhile");
        QCOMPARE(p.store.noteFocus()->composer()->text, "First");
        p.store.dismissNote(); // nothing while saving
        QVERIFY(p.store.noteFocus()->composer());
        await(p.store.saveNote()); // a second save sends nothing
        p.fake.answerHeld(ScriptedResponse::empty(201));
        await(std::move(saving));
        QCOMPARE(p.tableRequests("vorla_design_annotations").size(), 1);
        QCOMPARE(p.store.notes()->notes().first().body, "First");
    }

    void highlightAndHover()
    {
        ReferenceStore store(entry(7));
        QSignalSpy changes(store.noteFocus(), &ReferenceNoteFocus::highlightedNoteIDChanged);
        store.noteFocus()->setHighlightedNoteID(id(1));
        store.noteFocus()->setHighlightedNoteID(id(1));
        QCOMPARE(changes.count(), 1);
    }

    void commentsPostAndDelete_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("attach");
        QTest::addColumn<QString>("sent");
        QTest::newRow("clip with a moment") << "motion/abc/v3.mp4" << true
                                            << "{\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7)
                                                   + "\",\"body\":\"Nice\",\"timestamp_ms\":83500,\"media_version\":\"v3\"}";
        QTest::newRow("still with a moment asked") << "u/shot.png" << true
                                                   << "{\"user_id\":\"" + userA + "\",\"sample_id\":\"" + uuid(7)
                                                          + "\",\"body\":\"Nice\"}";
    }
    void commentsPostAndDelete()
    {
        QFETCH(QString, path);
        QFETCH(bool, attach);
        Page p(entry(7, path));
        p.fake.on("POST", commentsPath,
                  ScriptedResponse::json(QJsonObject{{"id", uuid(9)}, {"created_at", "2025-03-03T10:00:00Z"}}, 201));
        p.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonObject{{"id", userA}, {"username", "ana"}}));
        p.store.playback()->setTimeMs(83500.9);
        QVERIFY(await(p.store.postComment(QStringLiteral(" Nice \n"), attach)));
        QFETCH(QString, sent);
        VORLA_COMPARE_JSON(p.tableRequests("comments").first().json(), QJsonDocument::fromJson(sent.toUtf8()).object());
        QCOMPARE(p.store.comments()->count(), 1);
        QCOMPARE(p.store.comments()->comments().first().author->username, QStringLiteral("ana"));

        p.fake.on("DELETE", commentsPath, ScriptedResponse::json(QJsonArray{}));
        await(p.store.deleteComment(id(9))); // nothing deleted: the comment comes back
        QCOMPARE(p.store.comments()->count(), 1);
        p.fake.on("DELETE", commentsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(9)}}}));
        await(p.store.deleteComment(id(9)));
        QCOMPARE(p.store.comments()->count(), 0);
    }

    void postingFailsWithItsSentence_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("requests");
        QTest::newRow("signed out") << false << "Hi" << "Couldn’t post your comment. Please try again." << 0;
        QTest::newRow("refused") << true << "Hi" << "Couldn’t post your comment. Please try again." << 1;
        QTest::newRow("blank") << true << " \n " << "" << 0;
    }
    void postingFailsWithItsSentence()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        Page p(entry(7), 201, signedIn);
        p.fake.on("POST", commentsPath, ScriptedResponse::error(403, "42501", "refused"));
        QVERIFY(!await(p.store.postComment(text, false)));
        QTEST(p.store.comments()->errorText(), "error");
        QTEST(int(p.tableRequests("comments").size()), "requests");
    }
};

QTEST_GUILESS_MAIN(TestReferenceAnnotations)
#include "tst_reference_annotations.moc"
