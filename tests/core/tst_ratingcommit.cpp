#include "RatingCommit.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {

using Commit = RatingCommit;
using Result = Commit::Result<QString>;
using InsertResult = std::expected<RatingReceipt, QString>;
using FetchResult = std::expected<std::optional<RatingReceipt>, QString>;

const QUuid submissionId("{6f2c1c4e-3a4b-4c5d-8e9f-0a1b2c3d4e5f}");
const QUuid userId("{11111111-2222-3333-4444-555555555555}");
const QUuid sampleId("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}");
const QUuid otherId("{99999999-8888-7777-6666-555555555555}");

RatingSubmission submission()
{
    RatingSubmission s;
    s.id = submissionId;
    s.userID = userId;
    s.sampleID = sampleId;
    s.rating = 2;
    return s;
}

QCoro::Task<> store(QCoro::Task<Result> task, std::optional<Result> *out)
{
    Result result = co_await std::move(task);
    out->emplace(std::move(result));
}

// Runs the commit to its end; the result type has no default value, so it is kept aside.
Result run(QCoro::Task<Result> task)
{
    std::optional<Result> out;
    QCoro::waitFor(store(std::move(task), &out));
    return *out;
}

RatingReceipt receipt(QUuid id, QUuid user, QUuid sample, qint64 rating)
{
    return RatingReceipt{id, user, sample, rating};
}

} // namespace

Q_DECLARE_METATYPE(InsertResult)
Q_DECLARE_METATYPE(FetchResult)
Q_DECLARE_METATYPE(Result)

class TestRatingCommit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commit_data()
    {
        QTest::addColumn<InsertResult>("inserted");
        QTest::addColumn<FetchResult>("fetched");
        QTest::addColumn<Result>("expected");
        const InsertResult conflict = std::unexpected(QStringLiteral("duplicate key"));
        const FetchResult nothing = std::optional<RatingReceipt>();
        const Result saved = RatingSaveOutcome::saved(submissionId);
        const Result already = RatingSaveOutcome::alreadyRated();
        const Result mismatch(std::unexpect, Commit::Error<QString>(std::in_place_index<0>, Commit::Failure::mismatchedReceipt));
        const Result insertError(std::unexpect, Commit::Error<QString>(std::in_place_index<2>, "duplicate key"));

        QTest::newRow("stored as sent") << InsertResult(receipt(submissionId, userId, sampleId, 2)) << nothing << saved;
        QTest::newRow("another id: already rated")
            << InsertResult(receipt(otherId, userId, sampleId, 1)) << nothing << already;
        QTest::newRow("same id, other rating") << InsertResult(receipt(submissionId, userId, sampleId, 3)) << nothing
                                               << mismatch;
        QTest::newRow("other design") << InsertResult(receipt(submissionId, userId, otherId, 2)) << nothing << mismatch;
        QTest::newRow("other user, other id") << InsertResult(receipt(otherId, otherId, sampleId, 2)) << nothing
                                              << mismatch;
        QTest::newRow("insert failed, first write had landed")
            << conflict << FetchResult(receipt(submissionId, userId, sampleId, 2)) << saved;
        QTest::newRow("insert failed, earlier rating stored")
            << conflict << FetchResult(receipt(otherId, userId, sampleId, 1)) << already;
        QTest::newRow("insert failed, stored row of another design")
            << conflict << FetchResult(receipt(otherId, userId, otherId, 1)) << mismatch;
        QTest::newRow("insert failed, nothing stored") << conflict << nothing << insertError;
        QTest::newRow("insert failed, read failed")
            << conflict << FetchResult(std::unexpected(QStringLiteral("timeout"))) << insertError;
    }
    void commit()
    {
        QFETCH(InsertResult, inserted);
        QFETCH(FetchResult, fetched);
        QFETCH(Result, expected);
        int fetches = 0;
        const Result result = run(Commit::commit<QString>(
            submission(), [inserted]() -> QCoro::Task<InsertResult> { co_return inserted; },
            [fetched, &fetches]() -> QCoro::Task<FetchResult> {
                ++fetches;
                co_return fetched;
            },
            CancelToken()));
        QCOMPARE(result, expected);
        QCOMPARE(fetches, inserted ? 0 : 1);
    }

    void cancellationWins_data()
    {
        QTest::addColumn<bool>("insertSucceeds");
        QTest::addColumn<bool>("cancelDuringFetch");
        QTest::newRow("after a successful insert") << true << false;
        QTest::newRow("after a failed insert") << false << false;
        QTest::newRow("while reading the stored row") << false << true;
    }
    void cancellationWins()
    {
        QFETCH(bool, insertSucceeds);
        QFETCH(bool, cancelDuringFetch);
        const CancelToken token = CancelToken::create();
        int fetches = 0;
        const Result result = run(Commit::commit<QString>(
            submission(),
            [=]() -> QCoro::Task<InsertResult> {
                if (!cancelDuringFetch)
                    token.cancel();
                if (insertSucceeds)
                    co_return receipt(submissionId, userId, sampleId, 2);
                co_return std::unexpected(QStringLiteral("network"));
            },
            [=, &fetches]() -> QCoro::Task<FetchResult> {
                ++fetches;
                token.cancel();
                co_return receipt(submissionId, userId, sampleId, 2);
            },
            token));
        QVERIFY(!result);
        QVERIFY(std::holds_alternative<CancellationError>(result.error()));
        QCOMPARE(fetches, cancelDuringFetch ? 1 : 0);
    }

    void receiptIdsCompareAsUuids()
    {
        const auto json = [](const QString &id, const QString &user, const QString &sample, const QJsonValue &rating) {
            QJsonObject object;
            object.insert("id", id);
            object.insert("user_id", user);
            object.insert("sample_id", sample);
            object.insert("rating", rating);
            return object;
        };
        const QString id = submissionId.toString(QUuid::WithoutBraces);
        const QString user = userId.toString(QUuid::WithoutBraces);
        const QString sample = sampleId.toString(QUuid::WithoutBraces);
        const std::expected<RatingReceipt, DecodingError> mixedCase =
            RatingReceipt::decode(json(id.toLower(), user.toLower(), sample.toUpper(), 2));
        QVERIFY(mixedCase);
        QCOMPARE(Commit::checkReceipt(*mixedCase, submission()),
                 (std::expected<RatingSaveOutcome, Commit::Failure>(RatingSaveOutcome::saved(submissionId))));
        QVERIFY(!RatingReceipt::decode(json(id, "x", sample, 2)));
        QVERIFY(!RatingReceipt::decode(json(id, user, sample, 1.5)));
        QVERIFY(!RatingReceipt::decode(json(id, user, sample, QJsonValue())));
    }

    void decisionMilliseconds_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<int>("expected");
        QTest::newRow("negative") << qint64(-500) << 0;
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("just under two seconds") << qint64(1999) << 1999;
        QTest::newRow("thirty days") << qint64(30) * 24 * 3600 * 1000 << 2147483647;
    }
    void decisionMilliseconds()
    {
        QFETCH(qint64, gapMs);
        QFETCH(int, expected);
        RatingSubmission s = submission();
        s.shownAt = QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc());
        s.ratedAt = s.shownAt.addMSecs(gapMs);
        QCOMPARE(s.decisionMilliseconds(), expected);
    }
};

QTEST_GUILESS_MAIN(TestRatingCommit)
#include "tst_ratingcommit.moc"
