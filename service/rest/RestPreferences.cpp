#include "RestPreferences.h"

namespace {

constexpr auto objectMediaType = "application/vnd.pgrst.object+json";

std::expected<void, ApiError> readAccept(const QByteArray &accept, RestPreferences &preferences)
{
    if (accept.isEmpty())
        return {};
    bool acceptable = false;
    for (const QByteArray &part : accept.split(',')) {
        const QByteArray type = part.split(';').first().trimmed().toLower();
        if (type == objectMediaType)
            preferences.singleObject = true;
        if (type == objectMediaType || type == "application/json" || type == "*/*" || type == "application/*")
            acceptable = true;
    }
    if (!acceptable)
        return std::unexpected(ApiError::make(406, QStringLiteral("PGRST107"),
                                              QStringLiteral("None of these media types are available: %1")
                                                  .arg(QString::fromLatin1(accept.left(100)))));
    return {};
}

std::expected<void, ApiError> readRange(QByteArray range, RestPreferences &preferences)
{
    range = range.trimmed();
    if (range.isEmpty())
        return {};
    if (range.startsWith("items="))
        range = range.mid(6);
    const qsizetype dash = range.indexOf('-');
    bool firstOk = false, lastOk = true;
    const qint64 first = dash > 0 ? range.left(dash).toLongLong(&firstOk) : 0;
    qint64 last = -1;
    if (dash > 0 && dash + 1 < range.size())
        last = range.mid(dash + 1).toLongLong(&lastOk);
    if (!firstOk || !lastOk || first < 0 || (last >= 0 && last < first))
        return std::unexpected(ApiError::make(416, QStringLiteral("PGRST103"), QStringLiteral("Requested range not satisfiable"),
                                              QStringLiteral("The Range header must be \"first-last\" or \"first-\".")));
    preferences.rangeFirst = first;
    if (last >= 0)
        preferences.rangeLast = last;
    return {};
}

} // namespace

std::expected<RestPreferences, ApiError> RestPreferences::from(const ServiceRequest &request)
{
    RestPreferences preferences;
    for (const auto &[name, value] : request.headers) {
        if (name.compare("prefer", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(',')) {
            const QByteArray token = part.trimmed();
            if (token == "return=representation")
                preferences.returning = Return::Representation;
            else if (token == "return=minimal" || token == "return=headers-only")
                preferences.returning = Return::Minimal;
            else if (token == "count=exact" || token == "count=planned" || token == "count=estimated")
                preferences.count = true;
            else if (token == "resolution=merge-duplicates")
                preferences.resolution = Resolution::MergeDuplicates;
            else if (token == "resolution=ignore-duplicates")
                preferences.resolution = Resolution::IgnoreDuplicates;
        }
    }
    if (const auto accepted = readAccept(request.header("accept"), preferences); !accepted)
        return std::unexpected(accepted.error());
    if (const auto ranged = readRange(request.header("range"), preferences); !ranged)
        return std::unexpected(ranged.error());
    return preferences;
}

QByteArray RestPreferences::applied() const
{
    QByteArrayList parts;
    if (resolution == Resolution::MergeDuplicates)
        parts.append("resolution=merge-duplicates");
    else if (resolution == Resolution::IgnoreDuplicates)
        parts.append("resolution=ignore-duplicates");
    if (returning == Return::Representation)
        parts.append("return=representation");
    if (count)
        parts.append("count=exact");
    return parts.join(", ");
}
