#include "DiscoverApi.h"

#include "DiscoverRows.h"
#include "JsonWriter.h"
#include "ServiceDatabase.h"
#include "UuidValue.h"
#include "WebProblem.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <cmath>

namespace {

constexpr qint64 maxLimit = 60;
constexpr int similarCount = 12;

// A LIKE pattern that matches `text` anywhere, with its own wildcards taken literally.
QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void writePeople(JsonWriter &out, ServiceDatabase &db, const QString &q)
{
    out.beginArray();
    if (!q.isEmpty()) {
        const QString pattern = containsPattern(q);
        QSqlQuery people = db.prepare(
            QStringLiteral("SELECT id, username, display_name, avatar_path FROM profiles WHERE is_profile_public = 1"
                           " AND (username LIKE ? ESCAPE '\\' OR display_name LIKE ? ESCAPE '\\')"
                           " ORDER BY (SELECT count(*) FROM follows f WHERE f.following_id = profiles.id) DESC, username LIMIT 20"),
            {pattern, pattern});
        people.exec();
        while (people.next()) {
            out.beginObject();
            const char *keys[] = {"id", "username", "display_name", "avatar_path"};
            for (int i = 0; i < 4; ++i) {
                out.key(QString::fromLatin1(keys[i]));
                if (people.value(i).isNull())
                    out.null();
                else
                    out.string(people.value(i).toString());
            }
            out.endObject();
        }
    }
    out.endArray();
}

// The designs of one query as a JSON array; `count` receives how many were written.
void writeDesigns(JsonWriter &out, ServiceDatabase &db, const SqlFragment &sql, int *count = nullptr)
{
    QSqlQuery query = db.prepare(sql.sql, sql.params);
    query.exec();
    out.beginArray();
    int written = 0;
    while (query.next()) {
        DiscoverRows::write(out, query);
        ++written;
    }
    out.endArray();
    if (count)
        *count = written;
}

QList<QColor> palette(const QString &hexesJson)
{
    QList<QColor> colors;
    for (const QJsonValue &hex : QJsonDocument::fromJson(hexesJson.toUtf8()).array()) {
        const QColor color = QColor::fromString(hex.toString());
        if (color.isValid())
            colors.append(color);
    }
    return colors;
}

// The mean distance from each colour of `a` to its nearest colour in `b` (RGB, 0…441).
double paletteDistance(const QList<QColor> &a, const QList<QColor> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 1000;
    double sum = 0;
    for (const QColor &x : a) {
        double nearest = 1000;
        for (const QColor &y : b)
            nearest = std::min(nearest, std::hypot(x.red() - y.red(), x.green() - y.green(), x.blue() - y.blue()));
        sum += nearest;
    }
    return sum / a.size();
}

} // namespace

namespace DiscoverApi {

ServiceResponse search(ServiceDatabase &db, const ServiceRequest &request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    if (!document.isObject())
        return webProblem(400, QStringLiteral("The search needs a JSON object."), QStringLiteral("invalid_body"));
    const QJsonObject body = document.object();
    const QString q = body.value(QLatin1String("q")).toString().trimmed().left(200);
    const QString sort = body.value(QLatin1String("sort")).toString(QStringLiteral("recommended"));
    const qint64 offset = std::clamp<qint64>(body.value(QLatin1String("offset")).toInteger(0), 0, qint64(1) << 40);
    const qint64 limit = std::clamp<qint64>(body.value(QLatin1String("limit")).toInteger(30), 0, maxLimit);
    const bool motionOnly = body.value(QLatin1String("filters")).toObject().value(QLatin1String("media")).toString()
        == QLatin1String("motion");

    SqlFragment sql = DiscoverRows::select();
    // A private profile's username finds none of its designs.
    if (!q.isEmpty()) {
        const QString pattern = containsPattern(q);
        sql.append(QStringLiteral(" AND (s.name LIKE ")).bind(pattern).append(QStringLiteral(" ESCAPE '\\' OR s.category_name LIKE "))
            .bind(pattern).append(QStringLiteral(" ESCAPE '\\' OR (p.is_profile_public = 1 AND p.username LIKE ")).bind(pattern)
            .append(QStringLiteral(" ESCAPE '\\') OR s.tags_raw LIKE ")).bind(pattern)
            // A design's tags are its own, else the ones its analysis suggested (style_tags).
            .append(QStringLiteral(" ESCAPE '\\' OR (COALESCE(s.tags_raw, '') = '' AND s.style_tags LIKE ")).bind(pattern)
            .append(QStringLiteral(" ESCAPE '\\'))"));
    }
    if (motionOnly)
        sql.append(QStringLiteral(" AND (m.id IS NOT NULL OR s.screenshot_path LIKE 'motion/%')"));
    sql.append(sort == QLatin1String("latest") ? QStringLiteral(" ORDER BY s.created_at DESC")
                                                : QStringLiteral(" ORDER BY popularity DESC, s.created_at DESC"));
    // One more than asked tells whether another page follows.
    sql.append(QStringLiteral(", s.id LIMIT ")).bind(limit + 1).append(QStringLiteral(" OFFSET ")).bind(offset);

    QSqlQuery query = db.prepare(sql.sql, sql.params);
    query.exec();
    JsonWriter out;
    out.beginObject();
    out.key(u"samples");
    out.beginArray();
    qint64 rows = 0;
    while (query.next()) {
        if (++rows > limit)
            break;
        DiscoverRows::write(out, query);
    }
    out.endArray();
    out.key(u"hasMore");
    out.boolean(rows > limit);
    out.key(u"people");
    writePeople(out, db, q);
    out.endObject();
    return ServiceResponse::bytes(out.take(), "application/json; charset=utf-8");
}

ServiceResponse similar(ServiceDatabase &db, const QString &id)
{
    const std::optional<QString> sampleId = UuidValue::normalize(id);
    if (!sampleId)
        return webProblem(404, QStringLiteral("No such design."), QStringLiteral("not_found"));
    QSqlQuery self = db.prepare(QStringLiteral("SELECT s.user_id, s.color_hexes, p.is_profile_public = 1 FROM samples s"
                                               " LEFT JOIN profiles p ON p.id = s.user_id WHERE s.id = ? AND s.is_public = 1"),
                                {*sampleId});
    if (!self.exec() || !self.next())
        return webProblem(404, QStringLiteral("No such design."), QStringLiteral("not_found"));
    const QString author = self.value(0).toString();
    const QList<QColor> colors = palette(self.value(1).toString());
    const bool authorIsPublic = self.value(2).toBool();

    // Every other public design with a palette, nearest first.
    QSqlQuery candidates = db.prepare(QStringLiteral("SELECT id, color_hexes FROM samples WHERE is_public = 1 AND is_archived = 0"
                                                     " AND id <> ? AND color_hexes IS NOT NULL"),
                                      {*sampleId});
    candidates.exec();
    std::vector<std::pair<double, QString>> ranked;
    while (candidates.next())
        ranked.emplace_back(paletteDistance(colors, palette(candidates.value(1).toString())), candidates.value(0).toString());
    std::sort(ranked.begin(), ranked.end());
    ranked.resize(std::min<size_t>(ranked.size(), similarCount));

    JsonWriter out;
    out.beginObject();
    out.key(u"samples");
    out.beginArray();
    for (const auto &[distance, candidate] : ranked) {
        SqlFragment one = DiscoverRows::select();
        one.append(QStringLiteral(" AND s.id = ")).bind(candidate);
        QSqlQuery row = db.prepare(one.sql, one.params);
        if (row.exec() && row.next())
            DiscoverRows::write(out, row);
    }
    out.endArray();
    // The author's other designs only while the author's profile is public: else the list
    // would tie together the designs of someone who keeps their profile to themselves.
    out.key(u"more_by_author");
    if (authorIsPublic) {
        SqlFragment byAuthor = DiscoverRows::select();
        byAuthor.append(QStringLiteral(" AND s.user_id = ")).bind(author).append(QStringLiteral(" AND s.id <> ")).bind(*sampleId);
        byAuthor.append(QStringLiteral(" ORDER BY s.created_at DESC, s.id LIMIT ")).bind(similarCount);
        writeDesigns(out, db, byAuthor);
    } else {
        out.beginArray();
        out.endArray();
    }
    out.endObject();
    return ServiceResponse::bytes(out.take(), "application/json; charset=utf-8");
}

} // namespace DiscoverApi
