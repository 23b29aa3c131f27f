#include "RatingService.h"
#include "RatingTestFixture.h"
#include "UuidText.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>

using namespace RatingTest;

namespace {

using Candidates = RatingService::Result<QList<SwipeCandidate>>;
using Saved = RatingService::Result<RatingSaveOutcome>;

const QString sampleColumns = QStringLiteral("id, user_id, name, screenshot_path, category_name, profiles(*)");
const QString receiptColumns = QStringLiteral("id, user_id, sample_id, rating");
const QString ratingID = QStringLiteral("6F2C1C4E-3A4B-4C5D-8E9F-0A1B2C3D4E5F");
const QString sessionID = QStringLiteral("5E5E5E5E-0000-4000-8000-000000000005");

QJsonObject designRow(int n)
{
    return {{"id", uuid(n)}, {"user_id", userB}, {"name", QString("Design %1").arg(n)}};
}

QJsonObject ratedRow(int n)
{
    return {{"id", uuid(900000 + n)}, {"sample_id", uuid(n)}};
}

QJsonObject receipt(const QString &id, const QString &user, int sample, int rating)
{
    return {{"id", id}, {"user_id", user}, {"sample_id", uuid(sample)}, {"rating", rating}};
}

RatingSubmission submission(int sample = 7, int rating = 1)
{
    RatingSubmission s;
    s.id = QUuid(ratingID);
    s.userID = QUuid(userA);
    s.sampleID = QUuid(uuid(sample));
    s.rating = rating;
    s.sessionID = QUuid(sessionID);
    s.sessionPosition = 3;
    s.shownAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0, 250), Qt::UTC);
    s.ratedAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 1, 999), Qt::UTC);
    return s;
}

QSet<QString> idsOf(const QList<SwipeCandidate> &candidates)
{
    QSet<QString> ids;
    for (const SwipeCandidate &c : candidates)
        ids.insert(UuidText::upper(c.id));
    return ids;
}

QStringList idList(const QList<SwipeCandidate> &candidates)
{
    QStringList ids;
    for (const SwipeCandidate &c : candidates)
        ids.append(UuidText::upper(c.id));
    return ids;
}

struct Service
{
    explicit Service(bool signedIn = true, quint32 seed = 7)
        : f(signedIn)
        , random(seed)
    {
    }
    Fixture f;
    QRandomGenerator random;
    RatingService service{*f.client, &random};
};

BackendError backendError(BackendErrorKind kind, const QString &code = {}, int networkCode = 0)
{
    BackendError error = BackendError::make(kind);
    error.code = code;
    error.networkCode = networkCode;
    return error;
}

} // namespace

Q_DECLARE_METATYPE(RatingFailure)
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(std::optional<ScriptedResponse>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestRatingService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: Candidates

    void candidatesQueriesAndRows()
    {
        Service s;
        s.f.fake.on("GET", ratingsPath, ScriptedResponse::json(QJsonArray{ratedRow(1), ratedRow(3),
                                                                          QJsonObject{{"id", uuid(5)}}}));
        QJsonObject withProfile = designRow(2);
        withProfile.insert("screenshot_path", "b/2.png");
        withProfile.insert("category_name", "cards");
        withProfile.insert("profiles", QJsonObject{{"display_name", "Bea"}, {"username", "bea"}, {"avatar_path", "b/a.png"}});
        QJsonObject withoutProfile = designRow(4);
        withoutProfile.insert("profiles", QJsonValue::Null);
        const QJsonArray page{designRow(1), withProfile, designRow(3), withoutProfile,
                              QJsonObject{{"id", uuid(6)}}, // no owner: left out on its own
                              designRow(8)};
        s.f.fake.on("GET", samplesPath, ScriptedResponse::json(page));

        const Candidates got = result(s.service.fetchCandidates(20));
        QVERIFY(got.has_value());
        QCOMPARE(idsOf(*got), (QSet<QString>{uuid(2), uuid(4), uuid(8)}));

        const QList<RecordedRequest> rated = s.f.tableRequests("design_ratings");
        QCOMPARE(rated.size(), 1);
        QCOMPARE(rated[0].queryItems(), pageItems("id, sample_id", "id.asc"));
        const QList<RecordedRequest> designs = s.f.tableRequests("samples");
        QCOMPARE(designs.size(), 1);
        QCOMPARE(designs[0].queryItems(), (Items{{"select", wire(sampleColumns)}, {"is_public", "eq.true"},
                                                 {"is_archived", "eq.false"}, {"user_id", "neq." + userA},
                                                 {"order", "created_at.desc,id.asc"}, {"offset", "0"}, {"limit", "100"}}));

        const auto find = [&](int n) {
            return *std::find_if(got->begin(), got->end(), [n](const SwipeCandidate &c) { return c.id == QUuid(uuid(n)); });
        };
        const SwipeCandidate two = find(2);
        QCOMPARE(two.userId, QUuid(userB));
        QCOMPARE(two.name, std::optional<QString>("Design 2"));
        QCOMPARE(two.categoryName, std::optional<QString>("cards"));
        QCOMPARE(two.authorName, std::optional<QString>("Bea"));
        QCOMPARE(two.authorUsername, std::optional<QString>("bea"));
        QCOMPARE(two.screenshotURL(), std::optional(QUrl(s.f.fake.url().toString() + "/storage/v1/object/public/screenshots/b/2.png")));
        QCOMPARE(two.authorAvatarURL(), std::optional(QUrl(s.f.fake.url().toString() + "/storage/v1/object/public/avatars/b/a.png")));
        const SwipeCandidate four = find(4);
        QVERIFY(!four.authorName && !four.authorUsername && !four.authorAvatarPath);
        QVERIFY(!four.authorAvatarURL());
        QVERIFY(!four.screenshotURL());
    }

    void candidatesPaging_data()
    {
        QTest::addColumn<int>("ratedCount");
        QTest::addColumn<int>("designCount");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("ratedOffsets");
        QTest::addColumn<QList<int>>("designOffsets");
        QTest::addColumn<int>("firstCandidate");
        QTest::addColumn<int>("candidateCount");
        // Designs 0..designCount-1 newest first; the user rated designs 0..ratedCount-1.
        QTest::newRow("nothing rated, one short page") << 0 << 7 << 20 << QList<int>{0} << QList<int>{0} << 0 << 7;
        QTest::newRow("first page all rated: second from 100")
            << 100 << 250 << 20 << QList<int>{0} << QList<int>{0, 100} << 100 << 20;
        QTest::newRow("rated ids over two pages") << 503 << 700 << 20 << QList<int>{0, 500}
                                                  << QList<int>{0, 100, 200, 300, 400, 500} << 503 << 20;
        QTest::newRow("exactly 500 rated: an empty second page")
            << 500 << 520 << 20 << QList<int>{0, 500} << QList<int>{0, 100, 200, 300, 400, 500} << 500 << 20;
        QTest::newRow("everything rated") << 150 << 150 << 20 << QList<int>{0} << QList<int>{0, 100} << 0 << 0;
        QTest::newRow("limit 0 reads no designs") << 3 << 50 << 0 << QList<int>{0} << QList<int>{} << 0 << 0;
    }
    void candidatesPaging()
    {
        QFETCH(int, ratedCount);
        QFETCH(int, designCount);
        QFETCH(int, limit);
        QFETCH(QList<int>, ratedOffsets);
        QFETCH(QList<int>, designOffsets);
        QFETCH(int, firstCandidate);
        QFETCH(int, candidateCount);
        Service s;
        servePages(s.f.fake, {{ratingsPath, rows(ratedCount, ratedRow)}, {samplesPath, rows(designCount, designRow)}});

        const Candidates got = result(s.service.fetchCandidates(limit));
        QVERIFY(got.has_value());
        QSet<QString> expected;
        for (int n = firstCandidate; n < firstCandidate + candidateCount; ++n)
            expected.insert(uuid(n));
        QCOMPARE(got->size(), candidateCount);
        QCOMPARE(idsOf(*got), expected);
        QCOMPARE(offsets(s.f.tableRequests("design_ratings")), ratedOffsets);
        QCOMPARE(offsets(s.f.tableRequests("samples")), designOffsets);
    }

    void candidatesAreShuffledByTheRandomSource()
    {
        QStringList pageOrder;
        for (int n = 0; n < 20; ++n)
            pageOrder.append(uuid(n));
        QMap<quint32, QStringList> orders;
        for (const quint32 seed : {1u, 2u, 1u}) {
            Service s(true, seed);
            servePages(s.f.fake, {{ratingsPath, {}}, {samplesPath, rows(20, designRow)}});
            const Candidates got = result(s.service.fetchCandidates(20));
            QVERIFY(got.has_value());
            QStringList sorted = idList(*got);
            sorted.sort();
            QCOMPARE(sorted, pageOrder);
            QVERIFY(idList(*got) != pageOrder);
            if (orders.contains(seed))
                QCOMPARE(idList(*got), orders.value(seed)); // the same source gives the same order
            orders.insert(seed, idList(*got));
        }
        QVERIFY(orders.value(1) != orders.value(2));
    }

    void candidatesSignedOutReadNothing()
    {
        Service s(false);
        const Candidates got = result(s.service.fetchCandidates(20));
        QVERIFY(got.has_value());
        QVERIFY(got->isEmpty());
        QVERIFY(s.f.fake.requests().isEmpty());
    }

    void candidatesStopWhenTheAccountChangesOrTheTaskIsCancelled_data()
    {
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<bool>("switchAccount");
        QTest::newRow("account switched during the rated ids") << ratingsPath << true;
        QTest::newRow("account switched during the designs") << samplesPath << true;
        QTest::newRow("cancelled during the rated ids") << ratingsPath << false;
        QTest::newRow("cancelled during the designs") << samplesPath << false;
    }
    void candidatesStopWhenTheAccountChangesOrTheTaskIsCancelled()
    {
        QFETCH(QString, heldPath);
        QFETCH(bool, switchAccount);
        Service s;
        const QString other = heldPath == ratingsPath ? samplesPath : ratingsPath;
        s.f.fake.on("GET", other, ScriptedResponse::json(QJsonArray{designRow(1)}));
        s.f.holdRequestsTo(heldPath);
        const CancelToken cancel = CancelToken::create();
        const auto slot = launch(s.service.fetchCandidates(20, cancel));
        QTRY_COMPARE(s.f.fake.heldCount(), 1);
        if (switchAccount) {
            s.f.signInAs(userB);
            s.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{designRow(2)}));
        } else {
            cancel.cancel();
        }
        QTRY_VERIFY(slot->has_value());
        QVERIFY(!slot->value().has_value());
        QVERIFY(slot->value().error().isCancelled());
    }

    // MARK: Saving

    void insertBody_data()
    {
        QTest::addColumn<QDateTime>("shownAt");
        QTest::addColumn<QDateTime>("ratedAt");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("ratedText");
        QTest::addColumn<int>("decisionMs");
        const QDateTime noon(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        QTest::newRow("whole seconds, milliseconds truncated")
            << noon.addMSecs(250) << noon.addMSecs(1999) << "2026-01-01T12:00:00Z" << "2026-01-01T12:00:01Z" << 1749;
        QTest::newRow("rated before shown") << noon.addSecs(5) << noon << "2026-01-01T12:00:05Z" << "2026-01-01T12:00:00Z" << 0;
        QTest::newRow("held to the largest integer")
            << noon << noon.addDays(30) << "2026-01-01T12:00:00Z" << "2026-01-31T12:00:00Z" << 2147483647;
        QTest::newRow("another zone is written in UTC")
            << QDateTime(QDate(2026, 1, 1), QTime(14, 0), QTimeZone(7200)) << noon.addSecs(1)
            << "2026-01-01T12:00:00Z" << "2026-01-01T12:00:01Z" << 1000;
    }
    void insertBody()
    {
        QFETCH(QDateTime, shownAt);
        QFETCH(QDateTime, ratedAt);
        QFETCH(QString, shownText);
        QFETCH(QString, ratedText);
        QFETCH(int, decisionMs);
        RatingSubmission s = submission(7, -1);
        s.id = QUuid(ratingID.toLower());
        s.shownAt = shownAt;
        s.ratedAt = ratedAt;
        VORLA_COMPARE_JSON(RatingService::insertBody(s),
                           (QJsonObject{{"id", ratingID}, {"user_id", userA}, {"sample_id", uuid(7)}, {"rating", -1},
                                        {"session_id", sessionID}, {"session_position", 3}, {"shown_at", shownText},
                                        {"rated_at", ratedText}, {"decision_ms", decisionMs}}));
    }

    void saveOutcomes_data()
    {
        QTest::addColumn<ScriptedResponse>("insert");
        QTest::addColumn<std::optional<ScriptedResponse>>("readBack");
        QTest::addColumn<QString>("outcome");
        const std::optional<ScriptedResponse> noReadBack;
        const ScriptedResponse duplicate = ScriptedResponse::error(409, "23505", "duplicate key value");
        const QString otherID = uuid(77);
        const auto stored = [](const QJsonObject &row) { return ScriptedResponse::json(QJsonArray{row}); };
        QTest::newRow("stored as sent") << ScriptedResponse::json(receipt(ratingID, userA, 7, 1), 201) << noReadBack
                                        << "saved";
        QTest::newRow("ids compared as UUIDs")
            << ScriptedResponse::json(receipt(ratingID.toLower(), userA.toLower(), 7, 1), 201) << noReadBack << "saved";
        QTest::newRow("stored under another id") << ScriptedResponse::json(receipt(otherID, userA, 7, -1), 201)
                                                 << noReadBack << "alreadyRated";
        QTest::newRow("receipt of another user") << ScriptedResponse::json(receipt(ratingID, userB, 7, 1), 201)
                                                 << noReadBack << "mismatchedReceipt";
        QTest::newRow("duplicate: the earlier rating is kept")
            << duplicate << std::optional(stored(receipt(otherID, userA, 7, 2))) << "alreadyRated";
        QTest::newRow("duplicate: the lost answer had landed")
            << duplicate << std::optional(stored(receipt(ratingID, userA, 7, 1))) << "saved";
        QTest::newRow("duplicate: same id, another rating")
            << duplicate << std::optional(stored(receipt(ratingID, userA, 7, 2))) << "mismatchedReceipt";
        QTest::newRow("failed and nothing stored: the insert's error")
            << ScriptedResponse::error(500, "XX000", "insert failed") << std::optional(ScriptedResponse::json(QJsonArray{}))
            << "error XX000";
        QTest::newRow("read-back fails too: the insert's error")
            << duplicate << std::optional(ScriptedResponse::error(503, "PGRST000", "read failed")) << "error 23505";
    }
    void saveOutcomes()
    {
        QFETCH(ScriptedResponse, insert);
        QFETCH(std::optional<ScriptedResponse>, readBack);
        QFETCH(QString, outcome);
        Service s;
        s.f.fake.on("POST", ratingsPath, insert);
        if (readBack)
            s.f.fake.on("GET", ratingsPath, *readBack);

        const Saved saved = result(s.service.saveRating(submission()));
        QString got;
        if (saved)
            got = saved->kind() == RatingSaveOutcome::Kind::saved ? "saved" : "alreadyRated";
        else if (std::holds_alternative<RatingCommit::Failure>(saved.error().reason))
            got = "mismatchedReceipt";
        else if (const BackendError *error = saved.error().backendError())
            got = "error " + error->code;
        QCOMPARE(got, outcome);
        if (saved && saved->kind() == RatingSaveOutcome::Kind::saved)
            QCOMPARE(saved->savedId(), QUuid(ratingID));

        const QList<RecordedRequest> inserts = s.f.fake.requestsTo("POST", ratingsPath);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts[0].queryItems(), (Items{{"select", wire(receiptColumns)}}));
        QCOMPARE(inserts[0].header("Prefer"), QByteArray("return=representation"));
        QCOMPARE(inserts[0].header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
        VORLA_COMPARE_JSON(inserts[0].json(), RatingService::insertBody(submission()));
        const QList<RecordedRequest> reads = s.f.fake.requestsTo("GET", ratingsPath);
        QCOMPARE(reads.size(), readBack ? 1 : 0);
        if (readBack) {
            QCOMPARE(reads[0].queryItems(), (Items{{"select", wire(receiptColumns)}, {"user_id", "eq." + userA},
                                                   {"sample_id", "eq." + uuid(7)}, {"limit", "1"}}));
        }
    }

    void saveNeedsTheSubmissionsUser_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("submittedBy");
        QTest::newRow("signed out") << false << userA;
        QTest::newRow("another user signed in") << true << userB;
    }
    void saveNeedsTheSubmissionsUser()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, submittedBy);
        Service s(signedIn);
        RatingSubmission sub = submission();
        sub.userID = QUuid(submittedBy);
        const Saved saved = result(s.service.saveRating(sub));
        QVERIFY(!saved);
        QVERIFY(saved.error().isNotAuthenticated());
        QVERIFY(s.f.fake.requests().isEmpty());
    }

    void saveDropsTheOutcomeWhenTheAccountChanges_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("signed out during the insert") << true;
        QTest::newRow("another account during the insert") << false;
    }
    void saveDropsTheOutcomeWhenTheAccountChanges()
    {
        QFETCH(bool, signOut);
        Service s;
        s.f.holdRequestsTo(ratingsPath);
        const auto slot = launch(s.service.saveRating(submission()));
        QTRY_COMPARE(s.f.fake.heldCount(), 1);
        if (signOut)
            s.f.signOut();
        else
            s.f.signInAs(userB);
        // The row is stored, but it is no longer this account's to report.
        s.f.fake.answerHeld(ScriptedResponse::json(receipt(ratingID, userA, 7, 1), 201));
        QTRY_VERIFY(slot->has_value());
        QVERIFY(!slot->value());
        QVERIFY(slot->value().error().isNotAuthenticated());
        QCOMPARE(s.f.fake.requestsTo("GET", ratingsPath).size(), 0);
    }

    void saveCancelledAfterTheInsert()
    {
        Service s;
        s.f.holdRequestsTo(ratingsPath);
        const CancelToken cancel = CancelToken::create();
        const auto slot = launch(s.service.saveRating(submission(), cancel));
        QTRY_COMPARE(s.f.fake.heldCount(), 1);
        cancel.cancel();
        s.f.fake.answerHeld(ScriptedResponse::json(receipt(ratingID, userA, 7, 1), 201));
        QTRY_VERIFY(slot->has_value());
        QVERIFY(!slot->value());
        QVERIFY(slot->value().error().isCancelled());
    }

    // MARK: Undo and count

    void deleteRating_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("deleted") << ScriptedResponse::json(QJsonArray{QJsonObject{{"id", ratingID}}}) << "ok";
        QTest::newRow("id in lower case") << ScriptedResponse::json(QJsonArray{QJsonObject{{"id", ratingID.toLower()}}})
                                          << "ok";
        QTest::newRow("already gone or someone else's") << ScriptedResponse::json(QJsonArray{}) << "ok";
        QTest::newRow("another row came back")
            << ScriptedResponse::json(QJsonArray{QJsonObject{{"id", ratingID}}, QJsonObject{{"id", uuid(3)}}})
            << "mismatchedReceipt";
        QTest::newRow("a row without its id") << ScriptedResponse::json(QJsonArray{QJsonObject{}}) << "decoding";
        QTest::newRow("backend error") << ScriptedResponse::error(500, "XX000", "boom") << "error XX000";
    }
    void deleteRating()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, outcome);
        Service s;
        s.f.fake.on("DELETE", ratingsPath, answer);
        const RatingService::Result<void> deleted = result(s.service.deleteRating(QUuid(ratingID)));
        QString got = "ok";
        if (!deleted) {
            const RatingFailure &e = deleted.error();
            if (std::holds_alternative<RatingCommit::Failure>(e.reason))
                got = "mismatchedReceipt";
            else if (std::holds_alternative<DecodingError>(e.reason))
                got = "decoding";
            else if (e.backendError())
                got = "error " + e.backendError()->code;
        }
        QCOMPARE(got, outcome);
        const QList<RecordedRequest> requests = s.f.fake.requestsTo("DELETE", ratingsPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].queryItems(), (Items{{"id", "eq." + ratingID}, {"user_id", "eq." + userA}, {"select", "id"}}));
        QCOMPARE(requests[0].header("Prefer"), QByteArray("return=representation"));
    }

    void deleteNeedsTheSameAccountThroughout()
    {
        {
            Service s(false);
            const RatingService::Result<void> deleted = result(s.service.deleteRating(QUuid(ratingID)));
            QVERIFY(!deleted && deleted.error().isNotAuthenticated());
            QVERIFY(s.f.fake.requests().isEmpty());
        }
        Service s;
        s.f.holdRequestsTo(ratingsPath);
        const auto slot = launch(s.service.deleteRating(QUuid(ratingID)));
        QTRY_COMPARE(s.f.fake.heldCount(), 1);
        s.f.signInAs(userB);
        s.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", ratingID}}}));
        QTRY_VERIFY(slot->has_value());
        QVERIFY(!slot->value() && slot->value().error().isNotAuthenticated());
    }

    void ratingCount_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<qint64>("count");
        QTest::newRow("exact count") << ScriptedResponse::empty(200).withHeader("Content-Range", "*/37") << qint64(37);
        QTest::newRow("no count reported") << ScriptedResponse::empty(200) << qint64(0);
    }
    void ratingCount()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(qint64, count);
        Service s;
        s.f.fake.on("HEAD", ratingsPath, answer);
        const RatingService::Result<qint64> got = result(s.service.fetchRatingCount());
        QVERIFY(got.has_value());
        QCOMPARE(*got, count);
        const QList<RecordedRequest> requests = s.f.fake.requestsTo("HEAD", ratingsPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].queryItems(), (Items{{"select", "*"}, {"user_id", "eq." + userA}}));
        QCOMPARE(requests[0].header("Prefer"), QByteArray("count=exact"));
    }

    void ratingCountSignedOutOrFailing()
    {
        {
            Service s(false);
            const RatingService::Result<qint64> got = result(s.service.fetchRatingCount());
            QVERIFY(got.has_value());
            QCOMPARE(*got, 0);
            QVERIFY(s.f.fake.requests().isEmpty());
        }
        Service s;
        s.f.fake.on("HEAD", ratingsPath, ScriptedResponse::error(503, "", "down"));
        const RatingService::Result<qint64> got = result(s.service.fetchRatingCount());
        QVERIFY(!got && got.error().backendError());
        QCOMPARE(RatingService::analyticsErrorCode(got.error()), "postgrest");
    }

    // MARK: Analytics codes

    void analyticsErrorCode_data()
    {
        QTest::addColumn<RatingFailure>("failure");
        QTest::addColumn<QString>("code");
        QTest::newRow("service answer with a code") << RatingFailure(backendError(BackendErrorKind::Http, "23505")) << "23505";
        QTest::newRow("service answer without a code") << RatingFailure(backendError(BackendErrorKind::Http)) << "postgrest";
        QTest::newRow("connection refused") << RatingFailure(backendError(BackendErrorKind::Network, {}, 1)) << "network_1";
        QTest::newRow("timed out") << RatingFailure(backendError(BackendErrorKind::Timeout, {}, 4)) << "network_4";
        QTest::newRow("not authenticated") << RatingFailure(RatingServiceError::notAuthenticated) << "not_authenticated";
        QTest::newRow("mismatched receipt") << RatingFailure(RatingCommit::Failure::mismatchedReceipt) << "unknown";
        QTest::newRow("cancelled") << RatingFailure(backendError(BackendErrorKind::Cancelled)) << "unknown";
        QTest::newRow("unreadable answer") << RatingFailure(backendError(BackendErrorKind::InvalidResponse)) << "unknown";
        QTest::newRow("decoding") << RatingFailure(DecodingError::missingValue) << "unknown";
    }
    void analyticsErrorCode()
    {
        QFETCH(RatingFailure, failure);
        QFETCH(QString, code);
        QCOMPARE(RatingService::analyticsErrorCode(failure), code);
    }

    void candidateAddresses_data()
    {
        QTest::addColumn<std::optional<QString>>("screenshotPath");
        QTest::addColumn<std::optional<QString>>("avatarPath");
        QTest::addColumn<QString>("screenshotURL");
        QTest::addColumn<QString>("avatarURL");
        const std::optional<QString> none;
        QTest::newRow("both paths") << std::optional<QString>("u/s.png") << std::optional<QString>("u/a.png")
                                    << "https://p.example/storage/v1/object/public/screenshots/u/s.png"
                                    << "https://p.example/storage/v1/object/public/avatars/u/a.png";
        QTest::newRow("no paths") << none << none << "" << "";
        QTest::newRow("empty paths") << std::optional<QString>("") << std::optional<QString>("")
                                     << "https://p.example/storage/v1/object/public/screenshots/" << "";
    }
    void candidateAddresses()
    {
        QFETCH(std::optional<QString>, screenshotPath);
        QFETCH(std::optional<QString>, avatarPath);
        QFETCH(QString, screenshotURL);
        QFETCH(QString, avatarURL);
        SwipeCandidate c;
        c.projectURL = QUrl("https://p.example");
        c.screenshotPath = screenshotPath;
        c.authorAvatarPath = avatarPath;
        QCOMPARE(c.screenshotURL().value_or(QUrl()).toString(), screenshotURL);
        QCOMPARE(c.authorAvatarURL().value_or(QUrl()).toString(), avatarURL);
        // What a view reads: an empty address for an absent one.
        const QMetaObject &meta = SwipeCandidate::staticMetaObject;
        QCOMPARE(meta.property(meta.indexOfProperty("screenshotURL")).readOnGadget(&c).toUrl().toString(), screenshotURL);
        QCOMPARE(meta.property(meta.indexOfProperty("authorAvatarURL")).readOnGadget(&c).toUrl().toString(), avatarURL);
    }
};

QTEST_GUILESS_MAIN(TestRatingService)
#include "tst_ratingservice.moc"
