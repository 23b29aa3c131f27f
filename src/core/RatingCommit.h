#pragma once

#include "CancelToken.h"
#include "CancellationError.h"
#include "DecodingError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QUuid>

#include <expected>
#include <functional>
#include <optional>
#include <variant>

// A swipe rating to write to "design_ratings"; `id` is chosen before the write.
struct RatingSubmission
{
    QUuid id;
    QUuid userID;
    QUuid sampleID;
    qint64 rating = 0;
    QUuid sessionID;
    qint64 sessionPosition = 0;
    QDateTime shownAt;
    QDateTime ratedAt;

    // Time from showing to rating, sent as "decision_ms": 0 for a negative or unknown span,
    // at most 2147483647.
    qint32 decisionMilliseconds() const;
};

// The row the backend gives back: "id, user_id, sample_id, rating", all required.
struct RatingReceipt
{
    QUuid id;
    QUuid user_id;
    QUuid sample_id;
    qint64 rating = 0;

    static std::expected<RatingReceipt, DecodingError> decode(const QJsonValue &json);
    friend bool operator==(const RatingReceipt &, const RatingReceipt &) = default;
};

class RatingSaveOutcome
{
public:
    enum class Kind { saved, alreadyRated };

    static RatingSaveOutcome saved(const QUuid &rowId) { return {Kind::saved, rowId}; }
    static RatingSaveOutcome alreadyRated() { return {Kind::alreadyRated, {}}; }

    Kind kind() const { return m_kind; }
    // The stored row of a `saved` outcome.
    QUuid savedId() const { return m_savedId; }

    friend bool operator==(const RatingSaveOutcome &, const RatingSaveOutcome &) = default;

private:
    RatingSaveOutcome(Kind kind, const QUuid &rowId)
        : m_kind(kind)
        , m_savedId(rowId)
    {
    }

    Kind m_kind;
    QUuid m_savedId;
};

// Writes a rating and decides what the write achieved: saved only when the backend holds this
// rating under this submission's id, already rated when the user's earlier rating of the
// design is stored, and never a row of another user or design.
class RatingCommit
{
public:
    enum class Failure { mismatchedReceipt };

    template<typename E>
    using Error = std::variant<Failure, CancellationError, E>;
    template<typename E>
    using Result = std::expected<RatingSaveOutcome, Error<E>>;
    template<typename E>
    using Insert = std::function<QCoro::Task<std::expected<RatingReceipt, E>>()>;
    template<typename E>
    using Fetch = std::function<QCoro::Task<std::expected<std::optional<RatingReceipt>, E>>()>;

    // Ids are compared as UUIDs, so the letter case of the server's text does not matter.
    static std::expected<RatingSaveOutcome, Failure> checkReceipt(const RatingReceipt &receipt,
                                                                   const RatingSubmission &submission);

    // Runs `insert`; when it fails, reads the stored row with `fetch`. The insert's error is
    // reported when no stored row is found or the read fails. Cancellation of `token` wins
    // over every outcome not yet returned. Call on the GUI thread.
    template<typename E>
    static QCoro::Task<Result<E>> commit(RatingSubmission submission, Insert<E> insert, Fetch<E> fetch,
                                         CancelToken token)
    {
        const std::expected<RatingReceipt, E> inserted = co_await insert();
        if (inserted) {
            if (token.isCancelled())
                co_return cancelled<E>();
            co_return checked<E>(*inserted, submission);
        }
        if (token.isCancelled())
            co_return cancelled<E>();
        const std::expected<std::optional<RatingReceipt>, E> fetched = co_await fetch();
        if (!fetched || !*fetched)
            co_return Result<E>(std::unexpect, Error<E>(std::in_place_index<2>, inserted.error()));
        if (token.isCancelled())
            co_return cancelled<E>();
        co_return checked<E>(**fetched, submission);
    }

private:
    template<typename E>
    static Result<E> cancelled()
    {
        return Result<E>(std::unexpect, Error<E>(std::in_place_index<1>, CancellationError{}));
    }

    template<typename E>
    static Result<E> checked(const RatingReceipt &receipt, const RatingSubmission &submission)
    {
        const std::expected<RatingSaveOutcome, Failure> outcome = checkReceipt(receipt, submission);
        if (!outcome)
            return Result<E>(std::unexpect, Error<E>(std::in_place_index<0>, outcome.error()));
        return *outcome;
    }
};
