#include "FakeBackendSession.h"
#include "VorlaHistory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <functional>

using FakeBackendSession::await;

namespace {

const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");
const QString designColumns = QStringLiteral("samples(id,name,screenshot_path,profiles(username))");

QString id(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Which of the loader's reads a request is.
QString readOf(const RecordedRequest &r)
{
    const QString table = r.path.section(QLatin1Char('/'), -1);
    if (table == "vorla_profile_versions")
        return r.query.queryItemValue("select").contains("feedback_ids") ? "versions" : "versions without feedback";
    if (table == "vorla_profiles")
        return "profile";
    if (table == "design_ratings")
        return "ratings";
    if (table == "vorla_design_annotations")
        return "notes";
    if (table == "vorla_vectors")
        return "vector";
    if (table == "mcp_design_feedback")
        return "statements";
    return "unknown";
}

// The ids of an "in.(…)" filter.
QStringList idsOf(const RecordedRequest &r)
{
    QString list = r.query.queryItemValue("id", QUrl::FullyDecoded);
    if (!list.startsWith("in.(") || !list.endsWith(')'))
        return {};
    return list.mid(4, list.size() - 5).split(',', Qt::SkipEmptyParts);
}

QJsonObject designJson(int n, const QString &name)
{
    return {{"id", id(n)}, {"name", name}, {"screenshot_path", QString("u/%1.png").arg(n)},
            {"profiles", QJsonObject{{"username", "ana"}}}};
}

QJsonObject versionJson(int n, const QString &date, const QStringList &feedback, const QJsonValue &text,
                        const QJsonValue &structured = QJsonValue::Null)
{
    return {{"id", id(n)}, {"generated_at", date}, {"profile_text", text}, {"structured", structured},
            {"feedback_ids", QJsonArray::fromStringList(feedback)}};
}

ScriptedResponse failure()
{
    return ScriptedResponse::error(400, "42703", "column does not exist");
}

// A fake backend that answers every read of the loader; tests replace or break single reads.
// Statements are answered from `statements` for the ids asked for.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(const QString &user = userA)
        : Session(user)
    {
        answers = {
            {"versions", ScriptedResponse::json(QJsonArray{
                             versionJson(1, "2024-03-10T10:00:00Z", {"fb-1", "fb-2"}, QJsonValue::Null,
                                         QJsonObject{{"headline", "Calm grids"}, {"change", "Warmer"}}),
                             versionJson(2, "2024-01-05T10:00:00.250Z", {"fb-1"}, "The user likes contrast.")})},
            {"ratings", ScriptedResponse::json(QJsonArray{
                            QJsonObject{{"rated_at", "2024-03-12T10:00:00Z"}, {"rating", 2},
                                        {"rater_vorla_snapshot", QJsonObject{{"dimensions", QJsonObject{{"minimal_maximal", 0.3}}},
                                                                            {"totalRatings", 30}}},
                                        {"samples", designJson(7, "Liked")}},
                            QJsonObject{{"rated_at", "2024-03-11T10:00:00Z"}, {"rating", QJsonValue::Null}},
                            QJsonObject{{"rated_at", "2024-01-06T10:00:00Z"}, {"rating", -1}, {"samples", QJsonValue::Null}}})},
            {"notes", ScriptedResponse::json(QJsonArray{QJsonObject{
                          {"created_at", "2024-03-11T10:00:00Z"}, {"body", " Tighter "}, {"samples", designJson(8, "Noted")}}})},
            {"vector", ScriptedResponse::json(QJsonArray{QJsonObject{
                           {"dimensions", QJsonObject{{"minimal_maximal", 0.0}}}, {"updated_at", "2024-01-20T00:00:00Z"}}})},
        };
        statements = {{"fb-1", "Use more contrast"}, {"fb-2", "Fewer shadows"}};
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            const QString read = readOf(r);
            if (read == "statements" && !answers.contains(read))
                return statementRows(r);
            return answers.value(read, ScriptedResponse::error(404, "PGRST", "no route"));
        });
    }

    ScriptedResponse statementRows(const RecordedRequest &r) const
    {
        QJsonArray rows;
        for (const QString &feedback : idsOf(r)) {
            if (failingIds.contains(feedback))
                return failure();
            if (statements.contains(feedback))
                rows.append(QJsonObject{{"id", feedback}, {"statement", statements.value(feedback)}});
        }
        return ScriptedResponse::json(rows);
    }

    VorlaHistory load(QList<VorlaInsights::Reference> references = {})
    {
        return await(VorlaHistory::load(client.get(), std::move(references)));
    }

    QList<RecordedRequest> requestsOf(const QString &read) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : fake.requests()) {
            if (readOf(r) == read)
                found << r;
        }
        return found;
    }

    QHash<QString, ScriptedResponse> answers;
    QHash<QString, QString> statements;
    QStringList failingIds;
};

VorlaInsights::Reference saved(int n, const QString &date)
{
    VorlaInsights::Reference r;
    r.evidence = VorlaEvidence{QUuid(id(n)), QString("Saved %1").arg(n), QString("u/%1.png").arg(n), std::nullopt};
    r.date = QDateTime::fromString(date, Qt::ISODate);
    return r;
}

QStringList keysOf(const VorlaHistory &history)
{
    QStringList keys;
    for (const VorlaHistory::Month &month : history.months)
        keys << month.key;
    return keys;
}

QStringList feedbackIds(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QStringLiteral("fb-%1").arg(i);
    return ids;
}

} // namespace

class TestProfileHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void signedOutReadsNothing()
    {
        Fixture f{QString()};
        const VorlaHistory history = f.load({saved(1, "2024-02-01T10:00:00Z")});
        QVERIFY(history.months.isEmpty());
        QCOMPARE(history.versionCount, 0);
        QCOMPARE(history.swipeCount, 0);
        QVERIFY(!history.since);
        QVERIFY(f.fake.requests().isEmpty());
    }

    void readsAsTheServiceExpects_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("limit");
        QTest::newRow("versions") << "versions" << "id,generated_at,profile_text,structured,feedback_ids"
                                  << "generated_at.desc" << "500";
        QTest::newRow("ratings") << "ratings" << "rated_at,rating,rater_vorla_snapshot," + designColumns
                                 << "rated_at.desc" << "2000";
        QTest::newRow("notes") << "notes" << "created_at,body," + designColumns << "created_at.desc" << "2000";
        QTest::newRow("vector") << "vector" << "dimensions,updated_at" << QString() << "1";
        QTest::newRow("statements") << "statements" << "id,statement" << QString() << QString();
    }
    void readsAsTheServiceExpects()
    {
        QFETCH(QString, read);
        QFETCH(QString, select);
        QFETCH(QString, order);
        QFETCH(QString, limit);
        Fixture f;
        f.load();
        const QList<RecordedRequest> requests = f.requestsOf(read);
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &r = requests.first();
        QCOMPARE(r.method, "GET");
        QCOMPARE(r.query.queryItemValue("select", QUrl::FullyDecoded), select);
        QCOMPARE(r.query.queryItemValue("user_id"), "eq." + userA);
        QCOMPARE(r.query.queryItemValue("order"), order);
        QCOMPARE(r.query.queryItemValue("limit"), limit);
        QCOMPARE(f.fake.requests().size(), 5); // nothing else, no fallback
    }

    void historyFromEveryRead()
    {
        Fixture f;
        const VorlaHistory history = f.load({saved(3, "2024-02-14T10:00:00Z")});
        QCOMPARE(keysOf(history), (QStringList{"2024-03", "2024-02", "2024-01"}));
        QCOMPARE(history.since, "January 2024");
        QCOMPARE(history.versionCount, 2);
        QCOMPARE(history.swipeCount, 2); // the rating without a value is left out on its own

        // The statements were looked up once, for both ids in the order they were credited.
        QCOMPARE(idsOf(f.requestsOf("statements").first()), (QStringList{"fb-1", "fb-2"}));

        const VorlaHistory::Month &march = history.months.at(0);
        QCOMPARE(march.counts, (VorlaHistory::Counts{0, 1, 1, 1, 1}));
        QCOMPARE(march.detail->versions.first().headline, "Calm grids");
        QCOMPARE(march.detail->versions.first().change, "Warmer");
        QCOMPARE(march.detail->versions.first().learnedFrom, QStringList{"Fewer shadows"});
        QCOMPARE(march.detail->notes.first().body, "Tighter");
        QCOMPARE(march.detail->notes.first().design->name, "Noted");
        QCOMPARE(march.detail->liked.first().name, "Liked");
        // From the vector's January point (balanced) to March's snapshot.
        QCOMPARE(march.detail->moves, (QList<VorlaHistory::Move>{{"Detail", "Balanced", "Leans rich"}}));

        const VorlaHistory::Month &january = history.months.at(2);
        QCOMPARE(january.counts, (VorlaHistory::Counts{0, 1, 0, 0, 1}));
        QCOMPARE(january.detail->versions.first().headline, "You like contrast.");
        QCOMPARE(january.detail->versions.first().learnedFrom, QStringList{"Use more contrast"});
    }

    void versionFallbacks_data()
    {
        QTest::addColumn<bool>("secondTryFails");
        QTest::addColumn<QJsonValue>("profile");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<int>("versions");
        const QJsonObject current{{"id", id(9)}, {"generated_at", "2024-02-02T10:00:00Z"}, {"profile_text", ""}};
        QJsonObject undated = current;
        undated.remove("generated_at");
        QTest::newRow("second try") << false << QJsonValue(current) << QStringList{"versions without feedback"} << 1;
        QTest::newRow("current profile") << true << QJsonValue(current)
                                         << QStringList{"versions without feedback", "profile"} << 1;
        QTest::newRow("profile without a date") << true << QJsonValue(undated)
                                                << QStringList{"versions without feedback", "profile"} << 0;
        QTest::newRow("no profile") << true << QJsonValue(QJsonValue::Null)
                                    << QStringList{"versions without feedback", "profile"} << 0;
    }
    void versionFallbacks()
    {
        QFETCH(bool, secondTryFails);
        QFETCH(QJsonValue, profile);
        QFETCH(QStringList, reads);
        QFETCH(int, versions);
        Fixture f;
        f.answers["versions"] = failure();
        f.answers["versions without feedback"] = secondTryFails
            ? failure()
            : ScriptedResponse::json(QJsonArray{QJsonObject{{"id", id(9)}, {"generated_at", "2024-02-02T10:00:00Z"}}});
        f.answers["profile"] = ScriptedResponse::json(profile.isNull() ? QJsonArray{} : QJsonArray{profile});

        const VorlaHistory history = f.load();
        QStringList made;
        for (const RecordedRequest &r : f.fake.requests()) {
            const QString read = readOf(r);
            if (read != "versions" && read != "ratings" && read != "notes" && read != "vector")
                made << read;
        }
        QCOMPARE(made, reads); // never a statements read
        QCOMPARE(history.versionCount, versions);
        if (versions == 1) {
            const VorlaHistory::Month &february = history.months.at(1);
            QCOMPARE(february.key, "2024-02");
            QCOMPARE(february.detail->versions.first().id, QUuid(id(9)));
            QCOMPARE(february.detail->versions.first().headline, QString());
        }
        if (reads.contains("profile")) {
            const RecordedRequest r = f.requestsOf("profile").first();
            QCOMPARE(r.query.queryItemValue("select", QUrl::FullyDecoded), "id,generated_at,profile_text");
            QCOMPARE(r.query.queryItemValue("limit"), "1");
        }
    }

    void failedReadsOnlyRemoveTheirData()
    {
        Fixture f;
        f.answers["ratings"] = failure();
        f.answers["notes"] = ScriptedResponse::json(QJsonObject{{"not", "rows"}});
        f.answers["statements"] = failure();
        const VorlaHistory history = f.load();
        QCOMPARE(history.swipeCount, 0);
        QCOMPARE(keysOf(history), (QStringList{"2024-03", "2024-01"}));
        const VorlaHistory::Month &march = history.months.first();
        QCOMPARE(march.counts, (VorlaHistory::Counts{0, 0, 0, 0, 1}));
        QVERIFY(march.detail->versions.first().learnedFrom.isEmpty());
        QVERIFY(march.detail->moves.isEmpty()); // the vector's point alone

        // With every read failing the history is empty.
        Fixture none;
        none.fake.setHandler([](const RecordedRequest &) { return failure(); });
        const VorlaHistory empty = none.load();
        QVERIFY(empty.months.isEmpty());
        QCOMPARE(empty.versionCount, 0);
    }

    void snapshotsReadLeniently_data()
    {
        QTest::addColumn<QJsonValue>("snapshot");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QStringList>("dimensions");
        QTest::addColumn<qint64>("total");
        QTest::newRow("numbers and texts")
            << QJsonValue(QJsonObject{{"dimensions", QJsonObject{{"warm_cool", 0.4}, {"note", "x"}}}, {"totalRatings", 30}})
            << true << QStringList{"warm_cool"} << qint64(30);
        QTest::newRow("texts only, total as text")
            << QJsonValue(QJsonObject{{"dimensions", QJsonObject{{"note", "x"}}}, {"totalRatings", "many"}}) << true
            << QStringList() << qint64(-1);
        QTest::newRow("dimensions not an object") << QJsonValue(QJsonObject{{"dimensions", 3}}) << true << QStringList()
                                                  << qint64(-1);
        QTest::newRow("a text") << QJsonValue("snapshot") << false << QStringList() << qint64(-1);
    }
    void snapshotsReadLeniently()
    {
        QFETCH(QJsonValue, snapshot);
        QFETCH(bool, reads);
        QFETCH(QStringList, dimensions);
        QFETCH(qint64, total);
        const auto rating = VorlaHistory::Rating::decode(
            QJsonObject{{"rated_at", "2024-03-12T10:00:00Z"}, {"rating", 1}, {"rater_vorla_snapshot", snapshot}});
        QCOMPARE(rating.has_value(), reads);
        if (!reads)
            return;
        QCOMPARE(rating->snapshot->dimensions.has_value(), !dimensions.isEmpty());
        if (rating->snapshot->dimensions)
            QCOMPARE(rating->snapshot->dimensions->keys(), dimensions);
        QCOMPARE(rating->snapshot->totalRatings.value_or(-1), total);
    }

    void statementsAreLookedUpInChunks_data()
    {
        QTest::addColumn<int>("ids");
        QTest::addColumn<QList<int>>("chunks");
        QTest::newRow("250 ids") << 250 << QList<int>{100, 100, 50};
        QTest::newRow("100 ids") << 100 << QList<int>{100};
        QTest::newRow("more than 500") << 620 << QList<int>{100, 100, 100, 100, 100};
    }
    void statementsAreLookedUpInChunks()
    {
        QFETCH(int, ids);
        QFETCH(QList<int>, chunks);
        Fixture f;
        const QStringList all = feedbackIds(ids);
        for (const QString &feedback : all)
            f.statements.insert(feedback, "Said " + feedback);
        f.answers["versions"] = ScriptedResponse::json(QJsonArray{versionJson(1, "2024-03-10T10:00:00Z", all, "Text.")});

        const VorlaHistory history = f.load();
        QList<int> sizes;
        QStringList asked;
        for (const RecordedRequest &r : f.requestsOf("statements")) {
            sizes << int(idsOf(r).size());
            asked << idsOf(r);
            QCOMPARE(r.query.queryItemValue("user_id"), "eq." + userA);
        }
        // The chunks are in flight together, so they may reach the backend in any order.
        std::sort(sizes.begin(), sizes.end(), std::greater<int>());
        std::sort(asked.begin(), asked.end(), [&all](const QString &a, const QString &b) { return all.indexOf(a) < all.indexOf(b); });
        QCOMPARE(sizes, chunks);
        QCOMPARE(asked, all.first(std::min<qsizetype>(500, all.size())));
        const QStringList learned = history.months.first().detail->versions.first().learnedFrom;
        QCOMPARE(learned.size(), asked.size());
        QCOMPARE(learned.first(), "Said fb-0");
        QCOMPARE(learned.last(), "Said " + asked.last());
    }

    void aFailedChunkLeavesNoStatements()
    {
        Fixture f;
        f.answers["versions"] = ScriptedResponse::json(QJsonArray{versionJson(1, "2024-03-10T10:00:00Z", feedbackIds(250), "Text.")});
        for (const QString &feedback : feedbackIds(250))
            f.statements.insert(feedback, "Said " + feedback);
        f.failingIds = QStringList{"fb-150"};
        const VorlaHistory history = f.load();
        QCOMPARE(f.requestsOf("statements").size(), 3);
        QVERIFY(history.months.first().detail->versions.first().learnedFrom.isEmpty());
    }

    void feedbackGoesToTheOldestVersionThatListsIt()
    {
        QList<VorlaHistory::VersionRow> rows(3);
        rows[0].id = QUuid(id(1)); // newest
        rows[0].feedbackIds = QStringList{"c", "a", "d"};
        rows[1].id = QUuid(id(2));
        rows[2].id = QUuid(id(3)); // oldest
        rows[2].feedbackIds = QStringList{"a", "b", "b"};
        QStringList seen;
        const QHash<QUuid, QStringList> credited = VorlaHistory::creditFeedback(rows, &seen);
        QCOMPARE(credited.value(QUuid(id(3))), (QStringList{"a", "b", "b"}));
        QCOMPARE(credited.value(QUuid(id(1))), (QStringList{"c", "d"}));
        QVERIFY(!credited.contains(QUuid(id(2))));
        QCOMPARE(seen, (QStringList{"a", "b", "c", "d"}));
    }

    void anAccountChangeDuringTheReadsGivesNothing()
    {
        Fixture f;
        f.holdRequestsTo("/rest/v1/vorla_vectors");
        QCoro::Task<VorlaHistory> loading = VorlaHistory::load(f.client.get(), {saved(3, "2024-02-14T10:00:00Z")});
        QVERIFY(QTest::qWaitFor([&] { return f.fake.heldCount() == 1; }, 5000));
        f.signInAs(userB);
        f.fake.answerHeld(f.answers.value("vector"));
        const VorlaHistory history = await(std::move(loading));
        QVERIFY(history.months.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProfileHistory)
#include "tst_profilehistory.moc"
