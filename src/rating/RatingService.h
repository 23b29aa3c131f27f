#pragma once

#include "CancelToken.h"
#include "RatingCommit.h"
#include "RatingFailure.h"
#include "SwipeCandidate.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <expected>

class BackendClient;
class QRandomGenerator;

// The backend side of swipe rating: designs to rate, one "design_ratings" row per decision,
// undo, and the number of ratings. The signed-in user is read from the backend client each
// time it is needed; an operation whose account changes while it waits reports nothing for
// the new account. Use on the GUI thread; the application uses the one shared() instance.
class RatingService
{
public:
    template<typename T>
    using Result = std::expected<T, RatingFailure>;

    static inline const QString ratingsTable = QStringLiteral("design_ratings");
    static constexpr qint64 ratedIdsPageSize = 500;
    static constexpr qint64 candidatesPageSize = 100;

    // The process-wide service on the shared backend client, created on first use.
    static RatingService &shared();

    // `random` shuffles the candidates; none: the system's secure generator.
    explicit RatingService(BackendClient &client, QRandomGenerator *random = nullptr);

    BackendClient &client() const { return *m_client; }

    // Up to `limit` public, non-archived designs of other people that the user has not rated,
    // read newest first and returned in random order. Empty when signed out; a cancellation
    // when the task is cancelled or the account changes meanwhile.
    QCoro::Task<Result<QList<SwipeCandidate>>> fetchCandidates(int limit, CancelToken cancel = {});
    // Writes the rating through RatingCommit: saved, or already rated when the user's earlier
    // rating of the design is stored. Not authenticated unless the submission's user is signed
    // in before, during and after the write.
    QCoro::Task<Result<RatingSaveOutcome>> saveRating(RatingSubmission submission, CancelToken cancel = {});
    // Removes the user's rating `ratingID`; an id that is gone or someone else's changes nothing.
    QCoro::Task<Result<void>> deleteRating(QUuid ratingID);
    // The number of the user's ratings (an exact count, no rows read); 0 when signed out.
    QCoro::Task<Result<qint64>> fetchRatingCount();

    // The short code sent as "error_code" with "rating_save_failed".
    static QString analyticsErrorCode(const RatingFailure &failure);
    // The "design_ratings" row for `submission`, as inserted.
    static QJsonObject insertBody(const RatingSubmission &submission);

private:
    // Succeeds when `userID` is signed in on `client`.
    static std::expected<void, RatingServiceError> verifySignedInUser(const BackendClient *client, const QUuid &userID);

    static QCoro::Task<Result<QList<SwipeCandidate>>> candidates(QPointer<BackendClient> client,
                                                                 QRandomGenerator *random, int limit,
                                                                 CancelToken cancel);
    static QCoro::Task<Result<QSet<QUuid>>> ratedSampleIDs(QPointer<BackendClient> client, QUuid userID,
                                                           CancelToken cancel);
    static QCoro::Task<Result<RatingSaveOutcome>> save(QPointer<BackendClient> client, RatingSubmission submission,
                                                       CancelToken cancel);
    static QCoro::Task<Result<RatingReceipt>> insertRating(QPointer<BackendClient> client, QUuid userID,
                                                           QJsonObject body);
    static QCoro::Task<Result<std::optional<RatingReceipt>>> readBackRating(QPointer<BackendClient> client,
                                                                            RatingSubmission submission);
    static QCoro::Task<Result<void>> remove(QPointer<BackendClient> client, QUuid ratingID);
    static QCoro::Task<Result<qint64>> count(QPointer<BackendClient> client);

    BackendClient *m_client;
    QRandomGenerator *m_random;
};
