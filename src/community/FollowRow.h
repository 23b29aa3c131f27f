#pragma once

#include "DecodingError.h"

#include <QJsonValue>
#include <QUuid>

#include <expected>

// One "follows" row as the community lists read it: only whom the user follows.
namespace FollowRow {

// {"following_id": UUID}.
std::expected<QUuid, DecodingError> followingID(const QJsonValue &value);

} // namespace FollowRow
