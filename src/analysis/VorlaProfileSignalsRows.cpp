#include "VorlaProfileSignals.h"

#include "JsonFields.h"
#include "RowDecoding.h"

#include <QJsonObject>

using namespace JsonFields;

using RowDecoding::numberTable;

std::expected<VorlaProfileSignals::Vector, DecodingError> VorlaProfileSignals::Vector::decode(const QJsonValue &json)
{
    return RowDecoding::object<Vector>(json, [](const QJsonObject &o, Vector &v, StrictReader &r) {
        r.optional(v.dimensions, numberTable(o.value(QLatin1String("dimensions"))));
        r.optional(v.confidence, numberTable(o.value(QLatin1String("confidence"))));
        r.optional(v.totalRatings, integer(o.value(QLatin1String("total_ratings"))));
    });
}

std::expected<VorlaProfileSignals::Note, DecodingError> VorlaProfileSignals::Note::decode(const QJsonValue &json)
{
    return RowDecoding::object<Note>(json, [](const QJsonObject &o, Note &n, StrictReader &r) {
        r.required(n.body, string(o.value(QLatin1String("body"))));
        r.required(n.sampleId, uuid(o.value(QLatin1String("sample_id"))));
    });
}

std::expected<VorlaProfileSignals::Save, DecodingError> VorlaProfileSignals::Save::decode(const QJsonValue &json)
{
    return RowDecoding::object<Save>(json, [](const QJsonObject &o, Save &s, StrictReader &r) {
        r.required(s.sampleId, uuid(o.value(QLatin1String("sample_id"))));
    });
}

std::expected<VorlaProfileSignals::Feedback, DecodingError> VorlaProfileSignals::Feedback::decode(const QJsonValue &json)
{
    return RowDecoding::object<Feedback>(json, [](const QJsonObject &o, Feedback &f, StrictReader &r) {
        r.optional(f.statement, string(o.value(QLatin1String("statement"))));
    });
}

std::expected<VorlaProfileSignals::Point, DecodingError> VorlaProfileSignals::Point::decode(const QJsonValue &json)
{
    return RowDecoding::object<Point>(json, [](const QJsonObject &o, Point &p, StrictReader &r) {
        r.required(p.text, string(o.value(QLatin1String("text"))));
        r.required(p.evidence, strings(o.value(QLatin1String("evidence"))));
    });
}

std::expected<VorlaProfileSignals::Structured, DecodingError> VorlaProfileSignals::Structured::decode(const QJsonValue &json)
{
    return RowDecoding::object<Structured>(json, [](const QJsonObject &o, Structured &s, StrictReader &r) {
        r.required(s.headline, string(o.value(QLatin1String("headline"))));
        r.required(s.principles, list<Point>(o.value(QLatin1String("principles")), &Point::decode));
        r.required(s.avoid, list<Point>(o.value(QLatin1String("avoid")), &Point::decode));
        r.optional(s.change, string(o.value(QLatin1String("change"))));
    });
}

std::expected<VorlaProfileSignals::Row, DecodingError> VorlaProfileSignals::Row::decode(const QJsonValue &json)
{
    return RowDecoding::object<Row>(json, [](const QJsonObject &o, Row &row, StrictReader &r) {
        r.optional(row.profileText, string(o.value(QLatin1String("profile_text"))));
        r.optional(row.structured, record<Structured>(o.value(QLatin1String("structured")), &Structured::decode));
    });
}

std::expected<VorlaProfileSignals::Owner, DecodingError> VorlaProfileSignals::Owner::decode(const QJsonValue &json)
{
    return RowDecoding::object<Owner>(json, [](const QJsonObject &o, Owner &owner, StrictReader &r) {
        r.optional(owner.username, string(o.value(QLatin1String("username"))));
    });
}

std::expected<VorlaProfileSignals::Sample, DecodingError> VorlaProfileSignals::Sample::decode(const QJsonValue &json)
{
    return RowDecoding::object<Sample>(json, [](const QJsonObject &o, Sample &s, StrictReader &r) {
        r.required(s.id, uuid(o.value(QLatin1String("id"))));
        r.optional(s.name, string(o.value(QLatin1String("name"))));
        r.optional(s.screenshotPath, string(o.value(QLatin1String("screenshot_path"))));
        r.optional(s.profiles, record<Owner>(o.value(QLatin1String("profiles")), &Owner::decode));
    });
}

VorlaEvidence VorlaProfileSignals::Sample::evidence() const
{
    return {id, name.value_or(QStringLiteral("Saved design")), screenshotPath,
            profiles ? profiles->username : std::nullopt};
}
