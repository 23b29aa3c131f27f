#pragma once

#include "FunctionFailure.h"

#include <QJsonObject>

#include <expected>

// "synthesize-profile" on this computer: the written profile from the summaries the app sends
// ("samples", "ratings_summary", "portfolio_summary", "feedback", "scoped_categories"), in
// plain sentences built from templates. Qualitative words only: no colour codes, sizes or
// weights reach the text. Favourites count twice.
//
// Reply: {"content": the profile, "anti_preferences": bullet lines (when disliked designs
// were rated), "scoped_profiles": {category: short profile} (when categories were asked for)}.
namespace ProfileTemplates {

std::expected<QJsonObject, FunctionFailure> synthesize(const QJsonObject &body);

} // namespace ProfileTemplates
