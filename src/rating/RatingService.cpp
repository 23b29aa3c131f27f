#include "RatingService.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "DateCoding.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "TablePaging.h"
#include "UuidText.h"

#include <QRandomGenerator>

namespace {

using LibraryPaging::signedInUserID;

const QString receiptColumns = QStringLiteral("id, user_id, sample_id, rating");

// One row of the candidates read: the design with its owner's profile under "profiles".
std::expected<SwipeCandidate, DecodingError> candidateFrom(const QJsonValue &row, const QUrl &projectURL)
{
    using namespace JsonFields;
    if (!row.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = row.toObject();
    SwipeCandidate candidate;
    candidate.projectURL = projectURL;
    StrictReader r;
    r.required(candidate.id, uuid(o.value(QLatin1String("id"))));
    r.required(candidate.userId, uuid(o.value(QLatin1String("user_id"))));
    r.optional(candidate.name, string(o.value(QLatin1String("name"))));
    r.optional(candidate.screenshotPath, string(o.value(QLatin1String("screenshot_path"))));
    r.optional(candidate.categoryName, string(o.value(QLatin1String("category_name"))));
    const QJsonValue profile = o.value(QLatin1String("profiles"));
    if (profile.isObject()) {
        const QJsonObject p = profile.toObject();
        r.optional(candidate.authorName, string(p.value(QLatin1String("display_name"))));
        r.optional(candidate.authorUsername, string(p.value(QLatin1String("username"))));
        r.optional(candidate.authorAvatarPath, string(p.value(QLatin1String("avatar_path"))));
    } else if (!profile.isUndefined() && !profile.isNull()) {
        return std::unexpected(DecodingError::wrongType);
    }
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return candidate;
}

// Fisher-Yates: every order equally likely for a uniform `random`.
void shuffle(QList<SwipeCandidate> &candidates, QRandomGenerator &random)
{
    for (qsizetype i = candidates.size() - 1; i > 0; --i)
        candidates.swapItemsAt(i, qsizetype(random.bounded(quint32(i + 1))));
}

} // namespace

RatingService &RatingService::shared()
{
    static RatingService *const instance = new RatingService(backendClient());
    return *instance;
}

RatingService::RatingService(BackendClient &client, QRandomGenerator *random)
    : m_client(&client)
    , m_random(random ? random : QRandomGenerator::system())
{
}

std::expected<void, RatingServiceError> RatingService::verifySignedInUser(const BackendClient *client,
                                                                         const QUuid &userID)
{
    if (!client || signedInUserID(*client) != userID)
        return std::unexpected(RatingServiceError::notAuthenticated);
    return {};
}

// MARK: Candidates

QCoro::Task<RatingService::Result<QList<SwipeCandidate>>> RatingService::fetchCandidates(int limit, CancelToken cancel)
{
    return candidates(m_client, m_random, limit, std::move(cancel));
}

QCoro::Task<RatingService::Result<QSet<QUuid>>> RatingService::ratedSampleIDs(QPointer<BackendClient> client,
                                                                             QUuid userID, CancelToken cancel)
{
    const TableQuery query = client->from(ratingsTable)
                                 .select(QStringLiteral("id, sample_id"))
                                 .eq(QStringLiteral("user_id"), UuidText::upper(userID))
                                 .order(QStringLiteral("id"));
    QCoro::Task<std::expected<QJsonArray, BackendError>> read = fetchAllRows(query, ratedIdsPageSize, cancel);
    const std::expected<QJsonArray, BackendError> rows = co_await std::move(read);
    if (!rows)
        co_return ratingFailure(rows.error());
    QSet<QUuid> ids;
    for (const QJsonValue &row : *rows) {
        // A row whose design id does not read is left out on its own.
        const JsonFields::Field<QUuid> sampleID = JsonFields::uuid(row.toObject().value(QLatin1String("sample_id")));
        if (sampleID && *sampleID)
            ids.insert(**sampleID);
    }
    co_return ids;
}

QCoro::Task<RatingService::Result<QList<SwipeCandidate>>> RatingService::candidates(QPointer<BackendClient> client,
                                                                                   QRandomGenerator *random,
                                                                                   int limit, CancelToken cancel)
{
    const std::optional<QUuid> user = client ? signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return QList<SwipeCandidate>();
    QCoro::Task<Result<QSet<QUuid>>> ratedRead = ratedSampleIDs(client, *user, cancel);
    const Result<QSet<QUuid>> rated = co_await std::move(ratedRead);
    if (!rated)
        co_return std::unexpected(rated.error());

    QList<SwipeCandidate> found;
    for (qint64 offset = 0; found.size() < limit; offset += candidatesPageSize) {
        if (cancel.isCancelled() || !client)
            co_return ratingFailure(CancellationError());
        const TableQuery page = client->from(QStringLiteral("samples"))
                                    .select(QStringLiteral("id, user_id, name, screenshot_path, category_name, profiles(*)"))
                                    .eq(QStringLiteral("is_public"), QStringLiteral("true"))
                                    .eq(QStringLiteral("is_archived"), QStringLiteral("false"))
                                    .neq(QStringLiteral("user_id"), UuidText::upper(*user))
                                    .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
                                    .order(QStringLiteral("id"))
                                    .range(offset, offset + candidatesPageSize - 1);
        const BackendResult result = co_await page.execute(cancel);
        if (!result)
            co_return ratingFailure(result.error());
        const QUrl projectURL = client ? client->projectUrl() : QUrl();
        for (const QJsonValue &row : result->rows) {
            // A row that does not read is left out on its own.
            const std::expected<SwipeCandidate, DecodingError> candidate = candidateFrom(row, projectURL);
            if (candidate && !rated->contains(candidate->id))
                found.append(*candidate);
        }
        if (result->rows.size() < candidatesPageSize)
            break;
    }
    if (!client || signedInUserID(*client) != user)
        co_return ratingFailure(CancellationError());
    if (found.size() > limit)
        found.resize(std::max(limit, 0));
    shuffle(found, *random);
    co_return found;
}

// MARK: Saving

QJsonObject RatingService::insertBody(const RatingSubmission &submission)
{
    return {{QStringLiteral("id"), UuidText::upper(submission.id)},
            {QStringLiteral("user_id"), UuidText::upper(submission.userID)},
            {QStringLiteral("sample_id"), UuidText::upper(submission.sampleID)},
            {QStringLiteral("rating"), submission.rating},
            {QStringLiteral("session_id"), UuidText::upper(submission.sessionID)},
            {QStringLiteral("session_position"), submission.sessionPosition},
            {QStringLiteral("shown_at"), DateCoding::toIso8601WholeSeconds(submission.shownAt)},
            {QStringLiteral("rated_at"), DateCoding::toIso8601WholeSeconds(submission.ratedAt)},
            {QStringLiteral("decision_ms"), submission.decisionMilliseconds()}};
}

QCoro::Task<RatingService::Result<RatingSaveOutcome>> RatingService::saveRating(RatingSubmission submission,
                                                                               CancelToken cancel)
{
    return save(m_client, std::move(submission), std::move(cancel));
}

QCoro::Task<RatingService::Result<RatingSaveOutcome>> RatingService::save(QPointer<BackendClient> client,
                                                                         RatingSubmission submission,
                                                                         CancelToken cancel)
{
    if (const auto signedIn = verifySignedInUser(client, submission.userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    const QJsonObject body = insertBody(submission);
    const RatingCommit::Insert<RatingFailure> insert = [client, userID = submission.userID, body] {
        return insertRating(client, userID, body);
    };
    const RatingCommit::Fetch<RatingFailure> fetch = [client, submission] { return readBackRating(client, submission); };
    QCoro::Task<RatingCommit::Result<RatingFailure>> commit =
        RatingCommit::commit<RatingFailure>(submission, insert, fetch, cancel);
    const RatingCommit::Result<RatingFailure> committed = co_await std::move(commit);
    if (!committed) {
        co_return std::visit([](const auto &error) { return ratingFailure(error); }, committed.error());
    }
    if (const auto signedIn = verifySignedInUser(client, submission.userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    co_return *committed;
}

QCoro::Task<RatingService::Result<RatingReceipt>> RatingService::insertRating(QPointer<BackendClient> client,
                                                                             QUuid userID, QJsonObject body)
{
    if (const auto signedIn = verifySignedInUser(client, userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    const TableQuery insert = client->from(ratingsTable).insert(body).select(receiptColumns).single();
    const BackendResult result = co_await insert.execute();
    if (const auto signedIn = verifySignedInUser(client, userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    if (!result)
        co_return ratingFailure(result.error());
    const std::expected<RatingReceipt, DecodingError> receipt = RatingReceipt::decode(result->object);
    if (!receipt)
        co_return ratingFailure(receipt.error());
    co_return *receipt;
}

QCoro::Task<RatingService::Result<std::optional<RatingReceipt>>>
RatingService::readBackRating(QPointer<BackendClient> client, RatingSubmission submission)
{
    if (const auto signedIn = verifySignedInUser(client, submission.userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    const TableQuery read = client->from(ratingsTable)
                                .select(receiptColumns)
                                .eq(QStringLiteral("user_id"), UuidText::upper(submission.userID))
                                .eq(QStringLiteral("sample_id"), UuidText::upper(submission.sampleID))
                                .limit(1);
    const BackendResult result = co_await read.execute();
    if (const auto signedIn = verifySignedInUser(client, submission.userID); !signedIn)
        co_return ratingFailure(signedIn.error());
    if (!result)
        co_return ratingFailure(result.error());
    if (result->rows.isEmpty())
        co_return std::optional<RatingReceipt>();
    const std::expected<RatingReceipt, DecodingError> receipt = RatingReceipt::decode(result->rows.first());
    if (!receipt)
        co_return ratingFailure(receipt.error());
    co_return std::optional<RatingReceipt>(*receipt);
}

// MARK: Undo and count

QCoro::Task<RatingService::Result<void>> RatingService::deleteRating(QUuid ratingID)
{
    return remove(m_client, ratingID);
}

QCoro::Task<RatingService::Result<void>> RatingService::remove(QPointer<BackendClient> client, QUuid ratingID)
{
    const std::optional<QUuid> user = client ? signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return ratingFailure(RatingServiceError::notAuthenticated);
    const TableQuery deletion = client->from(ratingsTable)
                                  .remove()
                                  .eq(QStringLiteral("id"), UuidText::upper(ratingID))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                  .select(QStringLiteral("id"));
    const BackendResult result = co_await deletion.execute();
    if (!result)
        co_return ratingFailure(result.error());
    if (const auto signedIn = verifySignedInUser(client, *user); !signedIn)
        co_return ratingFailure(signedIn.error());
    // The rows are gone already; each must be the rating asked for. A row that does not read
    // cannot show that, so it fails the check rather than being passed over.
    for (const QJsonValue &row : result->rows) {
        QUuid deletedID;
        JsonFields::StrictReader r;
        r.required(deletedID, JsonFields::uuid(row.toObject().value(QLatin1String("id"))));
        if (const std::optional<DecodingError> error = r.error())
            co_return ratingFailure(*error);
        if (deletedID != ratingID)
            co_return ratingFailure(RatingCommit::Failure::mismatchedReceipt);
    }
    co_return Result<void>();
}

QCoro::Task<RatingService::Result<qint64>> RatingService::fetchRatingCount()
{
    return count(m_client);
}

QCoro::Task<RatingService::Result<qint64>> RatingService::count(QPointer<BackendClient> client)
{
    const std::optional<QUuid> user = client ? signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return qint64(0);
    const TableQuery counting = client->from(ratingsTable)
                                 .select(QStringLiteral("*"))
                                 .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                 .count()
                                 .head();
    const BackendResult result = co_await counting.execute();
    if (!result)
        co_return ratingFailure(result.error());
    co_return result->count.value_or(0);
}

// MARK: Analytics

QString RatingService::analyticsErrorCode(const RatingFailure &failure)
{
    if (failure.isNotAuthenticated())
        return QStringLiteral("not_authenticated");
    if (const BackendError *error = failure.backendError()) {
        if (error->kind == BackendErrorKind::Http)
            return error->code.isEmpty() ? QStringLiteral("postgrest") : error->code;
        if (error->kind == BackendErrorKind::Network || error->kind == BackendErrorKind::Timeout)
            return QStringLiteral("network_") + QString::number(error->networkCode);
    }
    return QStringLiteral("unknown");
}
