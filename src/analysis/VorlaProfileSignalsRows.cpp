#include "VorlaProfileSignals.h"

#include "JsonFields.h"
#include "RowDecoding.h"

#include <QJsonObject>

using namespace JsonFields;

using RowDecoding::finish;
using RowDecoding::numberTable;

std::expected<VorlaProfileSignals::Vector, DecodingError> VorlaProfileSignals::Vector::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Vector v;
    StrictReader r;
    r.optional(v.dimensions, numberTable(o.value(QLatin1String("dimensions"))));
    r.optional(v.confidence, numberTable(o.value(QLatin1String("confidence"))));
    r.optional(v.totalRatings, integer(o.value(QLatin1String("total_ratings"))));
    return finish(r, v);
}

std::expected<VorlaProfileSignals::Note, DecodingError> VorlaProfileSignals::Note::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Note n;
    StrictReader r;
    r.required(n.body, string(o.value(QLatin1String("body"))));
    r.required(n.sampleId, uuid(o.value(QLatin1String("sample_id"))));
    return finish(r, n);
}

std::expected<VorlaProfileSignals::Save, DecodingError> VorlaProfileSignals::Save::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    Save s;
    StrictReader r;
    r.required(s.sampleId, uuid(json.toObject().value(QLatin1String("sample_id"))));
    return finish(r, s);
}

std::expected<VorlaProfileSignals::Feedback, DecodingError> VorlaProfileSignals::Feedback::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    Feedback f;
    StrictReader r;
    r.optional(f.statement, string(json.toObject().value(QLatin1String("statement"))));
    return finish(r, f);
}

std::expected<VorlaProfileSignals::Point, DecodingError> VorlaProfileSignals::Point::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Point p;
    StrictReader r;
    r.required(p.text, string(o.value(QLatin1String("text"))));
    r.required(p.evidence, strings(o.value(QLatin1String("evidence"))));
    return finish(r, p);
}

std::expected<VorlaProfileSignals::Structured, DecodingError> VorlaProfileSignals::Structured::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Structured s;
    StrictReader r;
    r.required(s.headline, string(o.value(QLatin1String("headline"))));
    r.required(s.principles, list<Point>(o.value(QLatin1String("principles")), &Point::decode));
    r.required(s.avoid, list<Point>(o.value(QLatin1String("avoid")), &Point::decode));
    r.optional(s.change, string(o.value(QLatin1String("change"))));
    return finish(r, s);
}

std::expected<VorlaProfileSignals::Row, DecodingError> VorlaProfileSignals::Row::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Row row;
    StrictReader r;
    r.optional(row.profileText, string(o.value(QLatin1String("profile_text"))));
    r.optional(row.structured, record<Structured>(o.value(QLatin1String("structured")), &Structured::decode));
    return finish(r, row);
}

std::expected<VorlaProfileSignals::Owner, DecodingError> VorlaProfileSignals::Owner::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    Owner owner;
    StrictReader r;
    r.optional(owner.username, string(json.toObject().value(QLatin1String("username"))));
    return finish(r, owner);
}

std::expected<VorlaProfileSignals::Sample, DecodingError> VorlaProfileSignals::Sample::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject o = json.toObject();
    Sample s;
    StrictReader r;
    r.required(s.id, uuid(o.value(QLatin1String("id"))));
    r.optional(s.name, string(o.value(QLatin1String("name"))));
    r.optional(s.screenshotPath, string(o.value(QLatin1String("screenshot_path"))));
    r.optional(s.profiles, record<Owner>(o.value(QLatin1String("profiles")), &Owner::decode));
    return finish(r, s);
}

VorlaEvidence VorlaProfileSignals::Sample::evidence() const
{
    return {id, name.value_or(QStringLiteral("Saved design")), screenshotPath,
            profiles ? profiles->username : std::nullopt};
}
