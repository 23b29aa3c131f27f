#pragma once

#include "ApiError.h"
#include "ServiceRequest.h"

#include <expected>
#include <optional>

// What a table request asks for in its headers: "Prefer" (return=…, count=exact,
// resolution=…), "Accept" (one object instead of an array) and "Range" (rows a-b).
struct RestPreferences
{
    enum class Return { Minimal, Representation };
    enum class Resolution { None, MergeDuplicates, IgnoreDuplicates };

    Return returning = Return::Minimal;
    bool count = false;
    Resolution resolution = Resolution::None;
    bool singleObject = false;
    std::optional<qint64> rangeFirst;
    std::optional<qint64> rangeLast;

    static std::expected<RestPreferences, ApiError> from(const ServiceRequest &request);
    // The "Preference-Applied" header value, empty when none applied.
    QByteArray applied() const;
};
