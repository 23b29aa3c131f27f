#include "InsightPalette.h"

#include "InsightLabels.h"

#include <algorithm>
#include <cmath>

namespace {

struct PaletteEntry
{
    QString hex;
    double weight = 0;
};

struct Cluster
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double weight = 0;
};

constexpr double clusterDistance = 28;
constexpr double accentSaturation = 0.28;
constexpr double minimumAccentShare = 0.01;
constexpr qsizetype swatchLimit = 5;

QList<PaletteEntry> paletteEntries(const DesignTokens &tokens)
{
    QList<PaletteEntry> entries;
    const AnyCodable::List *list = nullptr;
    if (tokens.colorAnalysis && tokens.colorAnalysis->dominantPalette)
        list = std::get_if<AnyCodable::List>(&tokens.colorAnalysis->dominantPalette->value);
    if (!list) {
        for (const ColorToken &color : tokens.colors)
            entries.append({color.hex, 1.0});
        return entries;
    }
    for (const AnyCodable &element : *list) {
        const auto *object = std::get_if<AnyCodable::Map>(&element.value);
        if (!object)
            continue;
        const auto hex = object->find(QStringLiteral("hex"));
        if (hex == object->end() || !std::holds_alternative<QString>(hex->second.value))
            continue;
        double weight = 0.1;
        const auto percentage = object->find(QStringLiteral("percentage"));
        if (percentage != object->end()) {
            if (const auto *whole = std::get_if<qint64>(&percentage->second.value))
                weight = double(*whole);
            else if (const auto *fraction = std::get_if<double>(&percentage->second.value))
                weight = *fraction;
        }
        entries.append({std::get<QString>(hex->second.value), weight});
    }
    return entries;
}

// Exactly six hexadecimal digits once white space and every "#" are gone.
std::optional<quint32> parseHex(const QString &text)
{
    QString digits = InsightLabels::trimmed(text);
    digits.remove(QLatin1Char('#'));
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    const quint32 rgb = digits.toUInt(&ok, 16);
    const bool allDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
    return ok && allDigits ? std::optional<quint32>(rgb) : std::nullopt;
}

void absorb(QList<Cluster> &clusters, quint32 rgb, double w)
{
    const double red = (rgb >> 16) & 0xFF;
    const double green = (rgb >> 8) & 0xFF;
    const double blue = rgb & 0xFF;
    for (Cluster &cluster : clusters) {
        const double dr = cluster.red - red;
        const double dg = cluster.green - green;
        const double db = cluster.blue - blue;
        const double squared = dr * dr + dg * dg + db * db;
        if (squared > clusterDistance * clusterDistance + 1 || std::sqrt(squared) >= clusterDistance)
            continue;
        const double total = cluster.weight + w;
        cluster.red = (cluster.red * cluster.weight + red * w) / total;
        cluster.green = (cluster.green * cluster.weight + green * w) / total;
        cluster.blue = (cluster.blue * cluster.weight + blue * w) / total;
        cluster.weight = total;
        return;
    }
    clusters.append({red, green, blue, w});
}

QString hexText(const Cluster &cluster)
{
    const auto channel = [](double value) { return int(std::clamp(std::round(value), 0.0, 255.0)); };
    return QStringLiteral("#%1%2%3")
        .arg(channel(cluster.red), 2, 16, QLatin1Char('0'))
        .arg(channel(cluster.green), 2, 16, QLatin1Char('0'))
        .arg(channel(cluster.blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// HSL saturation above the accent threshold; greys are never accents.
bool isAccent(const Cluster &cluster)
{
    const double high = std::max({cluster.red, cluster.green, cluster.blue}) / 255;
    const double low = std::min({cluster.red, cluster.green, cluster.blue}) / 255;
    if (high == low)
        return false;
    return (high - low) / (1 - std::abs(high + low - 1)) > accentSaturation;
}

} // namespace

namespace InsightPalette {

Swatches swatches(const QList<const DesignTokens *> &designs)
{
    Swatches out;
    QList<Cluster> clusters;
    for (const DesignTokens *tokens : designs) {
        const QList<PaletteEntry> entries = paletteEntries(*tokens);
        double sum = 0;
        for (const PaletteEntry &entry : entries)
            sum += entry.weight;
        if (!(sum > 0))
            continue;
        for (const PaletteEntry &entry : entries) {
            if (const std::optional<quint32> rgb = parseHex(entry.hex))
                absorb(clusters, *rgb, entry.weight / sum);
        }
    }
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster &a, const Cluster &b) { return a.weight > b.weight; });
    const double divisor = std::max(designs.size(), qsizetype(1));
    for (const Cluster &cluster : clusters) {
        const VorlaInsights::Swatch swatch{hexText(cluster), cluster.weight / divisor};
        if (!isAccent(cluster)) {
            if (out.neutrals.size() < swatchLimit)
                out.neutrals.append(swatch);
        } else if (swatch.share > minimumAccentShare && out.accents.size() < swatchLimit) {
            out.accents.append(swatch);
        }
    }
    return out;
}

} // namespace InsightPalette
