#include "VorlaHistory.h"

#include "JsonFields.h"
#include "RowDecoding.h"

#include <QJsonObject>

using namespace JsonFields;
using RowDecoding::numberTable;

namespace {

// A JSON object from axis key to number; absent when it is no object or holds no number.
// Values that are not numbers are left out.
std::optional<QHash<QString, double>> numbersIn(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    QHash<QString, double> table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isDouble())
            table.insert(it.key(), it.value().toDouble());
    }
    if (table.isEmpty())
        return std::nullopt;
    return table;
}

Field<VorlaHistory::Design> designField(const QJsonValue &value)
{
    return record<VorlaHistory::Design>(value, &VorlaHistory::Design::decode);
}

} // namespace

std::expected<VorlaHistory::VersionRow::Structured, DecodingError>
VorlaHistory::VersionRow::Structured::decode(const QJsonValue &json)
{
    return RowDecoding::object<Structured>(json, [](const QJsonObject &o, Structured &s, StrictReader &r) {
        r.optional(s.headline, string(o.value(QLatin1String("headline"))));
        r.optional(s.change, string(o.value(QLatin1String("change"))));
    });
}

std::expected<VorlaHistory::VersionRow, DecodingError> VorlaHistory::VersionRow::decode(const QJsonValue &json)
{
    return RowDecoding::object<VersionRow>(json, [](const QJsonObject &o, VersionRow &row, StrictReader &r) {
        r.required(row.id, uuid(o.value(QLatin1String("id"))));
        r.required(row.generatedAt, isoDate(o.value(QLatin1String("generated_at"))));
        r.optional(row.profileText, string(o.value(QLatin1String("profile_text"))));
        r.optional(row.structured, record<Structured>(o.value(QLatin1String("structured")), &Structured::decode));
        r.optional(row.feedbackIds, strings(o.value(QLatin1String("feedback_ids"))));
    });
}

std::expected<VorlaHistory::Snapshot, DecodingError> VorlaHistory::Snapshot::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Snapshot s;
    s.dimensions = numbersIn(o.value(QLatin1String("dimensions")));
    s.totalRatings = tolerant(integer(o.value(QLatin1String("totalRatings"))));
    return s;
}

std::expected<VorlaHistory::Rating, DecodingError> VorlaHistory::Rating::decode(const QJsonValue &json)
{
    return RowDecoding::object<Rating>(json, [](const QJsonObject &o, Rating &rating, StrictReader &r) {
        r.required(rating.ratedAt, isoDate(o.value(QLatin1String("rated_at"))));
        r.required(rating.rating, integer(o.value(QLatin1String("rating"))));
        r.optional(rating.snapshot,
                   record<Snapshot>(o.value(QLatin1String("rater_vorla_snapshot")), &Snapshot::decode));
        r.optional(rating.design, designField(o.value(QLatin1String("samples"))));
    });
}

std::expected<VorlaHistory::NoteRow, DecodingError> VorlaHistory::NoteRow::decode(const QJsonValue &json)
{
    return RowDecoding::object<NoteRow>(json, [](const QJsonObject &o, NoteRow &note, StrictReader &r) {
        r.required(note.createdAt, isoDate(o.value(QLatin1String("created_at"))));
        r.required(note.body, string(o.value(QLatin1String("body"))));
        r.optional(note.design, designField(o.value(QLatin1String("samples"))));
    });
}

std::expected<VorlaHistory::Vector, DecodingError> VorlaHistory::Vector::decode(const QJsonValue &json)
{
    return RowDecoding::object<Vector>(json, [](const QJsonObject &o, Vector &v, StrictReader &r) {
        r.optional(v.dimensions, numberTable(o.value(QLatin1String("dimensions"))));
        r.optional(v.updatedAt, isoDate(o.value(QLatin1String("updated_at"))));
    });
}

std::expected<VorlaHistory::Feedback, DecodingError> VorlaHistory::Feedback::decode(const QJsonValue &json)
{
    return RowDecoding::object<Feedback>(json, [](const QJsonObject &o, Feedback &f, StrictReader &r) {
        r.required(f.id, string(o.value(QLatin1String("id"))));
        r.required(f.statement, string(o.value(QLatin1String("statement"))));
    });
}

std::expected<VorlaHistory::Current, DecodingError> VorlaHistory::Current::decode(const QJsonValue &json)
{
    return RowDecoding::object<Current>(json, [](const QJsonObject &o, Current &c, StrictReader &r) {
        r.required(c.id, uuid(o.value(QLatin1String("id"))));
        r.optional(c.generatedAt, isoDate(o.value(QLatin1String("generated_at"))));
        r.optional(c.profileText, string(o.value(QLatin1String("profile_text"))));
    });
}
