#include "DiscoverRows.h"

#include "JsonWriter.h"
#include "RowValues.h"

#include <QSqlQuery>

#include <cmath>

namespace {

using RowValues::optionalInteger;
using RowValues::optionalText;

enum Column { Id, Name, Category, Screenshot, Saves, Username, DisplayName, AvatarPath, Width, Height, Version, Duration, Popularity, IsMotion };

void writeMotion(JsonWriter &out, const QSqlQuery &row, const QString &id)
{
    const QString media = QStringLiteral("/api/motion/") + id + QStringLiteral("/media?kind=");
    out.beginObject();
    optionalInteger(out, u"width", row.value(Width));
    optionalInteger(out, u"height", row.value(Height));
    optionalText(out, u"version", row.value(Version));
    out.key(u"poster_url");
    out.string(media + QStringLiteral("poster"));
    out.key(u"playback_url");
    out.string(media + QStringLiteral("preview"));
    out.key(u"duration_ms");
    if (row.value(Duration).isNull())
        out.null();
    else
        out.integer(std::llround(row.value(Duration).toDouble() * 1000));
    out.endObject();
}

} // namespace

namespace DiscoverRows {

SqlFragment select()
{
    return {QStringLiteral(
                "SELECT s.id, s.name, s.category_name, s.screenshot_path, s.saves_count,"
                " CASE WHEN p.is_profile_public = 1 THEN p.username END,"
                " CASE WHEN p.is_profile_public = 1 THEN p.display_name END,"
                " CASE WHEN p.is_profile_public = 1 THEN p.avatar_path END, m.width, m.height, m.version, m.duration,"
                " s.saves_count + (SELECT count(*) FROM design_ratings r WHERE r.sample_id = s.id) AS popularity,"
                " m.id IS NOT NULL AS is_motion"
                " FROM samples s JOIN profiles p ON p.id = s.user_id"
                " LEFT JOIN motion_sessions m ON m.id = s.id AND m.status = 'ready'"
                " WHERE s.is_public = 1 AND s.is_archived = 0"),
            {}};
}

void write(JsonWriter &out, const QSqlQuery &row)
{
    const QString id = row.value(Id).toString();
    out.beginObject();
    out.key(u"id");
    out.string(id);
    out.key(u"name");
    out.string(row.value(Name).toString());
    optionalText(out, u"category_name", row.value(Category));
    optionalText(out, u"screenshot_path", row.value(Screenshot));
    optionalInteger(out, u"saves_count", row.value(Saves));
    optionalText(out, u"author_username", row.value(Username));
    optionalText(out, u"author_display_name", row.value(DisplayName));
    optionalText(out, u"author_avatar_path", row.value(AvatarPath));
    out.key(u"motion");
    if (row.value(IsMotion).toBool())
        writeMotion(out, row, id);
    else
        out.null();
    out.endObject();
}

} // namespace DiscoverRows
