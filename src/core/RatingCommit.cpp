#include "RatingCommit.h"

#include "JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

qint32 RatingSubmission::decisionMilliseconds() const
{
    if (!shownAt.isValid() || !ratedAt.isValid())
        return 0;
    const double ms = double(shownAt.msecsTo(ratedAt));
    if (!std::isfinite(ms))
        return 0;
    constexpr double largest = std::numeric_limits<qint32>::max();
    return qint32(std::trunc(std::clamp(ms, 0.0, largest)));
}

std::expected<RatingReceipt, DecodingError> RatingReceipt::decode(const QJsonValue &json)
{
    using namespace JsonFields;
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    RatingReceipt receipt;
    StrictReader r;
    r.required(receipt.id, uuid(o.value(QLatin1String("id"))));
    r.required(receipt.user_id, uuid(o.value(QLatin1String("user_id"))));
    r.required(receipt.sample_id, uuid(o.value(QLatin1String("sample_id"))));
    r.required(receipt.rating, integer(o.value(QLatin1String("rating"))));
    if (const std::optional<DecodingError> error = r.error())
        return std::unexpected(*error);
    return receipt;
}

std::expected<RatingSaveOutcome, RatingCommit::Failure>
RatingCommit::checkReceipt(const RatingReceipt &receipt, const RatingSubmission &submission)
{
    if (receipt.user_id != submission.userID || receipt.sample_id != submission.sampleID)
        return std::unexpected(Failure::mismatchedReceipt);
    if (receipt.id != submission.id)
        return RatingSaveOutcome::alreadyRated();
    if (receipt.rating == submission.rating)
        return RatingSaveOutcome::saved(receipt.id);
    return std::unexpected(Failure::mismatchedReceipt);
}
