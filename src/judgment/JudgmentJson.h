#pragma once

#include "JsonFields.h"

#include <QDateTime>
#include <QJsonValue>
#include <QUuid>

// The value forms of the judgment draft's JSON: dates as seconds since 2001-01-01T00:00:00Z
// (a number, to the millisecond), UUIDs as upper-case text.
namespace JudgmentJson {

JsonFields::Field<QDateTime> date(const QJsonValue &value);
QJsonValue date(const QDateTime &date);
QJsonValue uuid(const QUuid &id);

} // namespace JudgmentJson
