#include "ProfileTemplates.h"

#include "PaletteClustering.h"

#include <QColor>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double colorfulChroma = 0.06;
constexpr double vividTokenChroma = 0.12;

// What a set of samples leans toward; each sample counts once, a favourite twice.
struct Leanings
{
    double samples = 0;
    double dark = 0, light = 0;
    double warm = 0, cool = 0;
    double vivid = 0, muted = 0;
    double rounded = 0, sharp = 0;
    double airy = 0, compact = 0;
    double lightType = 0, heavyType = 0;
    QMap<QString, double> tags;
    QMap<QString, double> platforms;
};

std::optional<double> leadingNumber(const QJsonValue &value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = number.match(value.toString());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// "#112233 (background), #FFFFFF (text)" or "#112233, #FFFFFF": the colours with their roles.
QList<QPair<QRgb, QString>> colorsOf(const QString &text)
{
    static const QRegularExpression entry(QStringLiteral("#([0-9A-Fa-f]{6})(?:\\s*\\(([^)]*)\\))?"));
    QList<QPair<QRgb, QString>> colors;
    for (QRegularExpressionMatchIterator it = entry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        colors.append({QColor(QLatin1Char('#') + match.captured(1)).rgb(), match.captured(2).trimmed().toLower()});
    }
    return colors;
}

void addColors(Leanings &l, const QString &text, double weight)
{
    const QList<QPair<QRgb, QString>> colors = colorsOf(text);
    if (colors.isEmpty())
        return;
    const auto background = std::find_if(colors.begin(), colors.end(), [](const auto &c) { return c.second == QLatin1String("background"); });
    const PaletteClustering::OkLab base = PaletteClustering::toOkLab(background != colors.end() ? background->first : colors.first().first);
    if (base.l < 0.45)
        l.dark += weight;
    else if (base.l > 0.7)
        l.light += weight;
    for (const auto &color : colors) {
        const PaletteClustering::OkLab lab = PaletteClustering::toOkLab(color.first);
        const double chroma = std::hypot(lab.a, lab.b);
        if (chroma < colorfulChroma)
            continue;
        double hue = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
        hue = hue < 0 ? hue + 360 : hue;
        ((hue >= 330 || hue < 115) ? l.warm : l.cool) += weight;
        (chroma >= vividTokenChroma ? l.vivid : l.muted) += weight;
    }
}

void addSample(Leanings &l, const QJsonObject &sample)
{
    const double weight = sample.value(QStringLiteral("isFavorite")).toBool() ? 2.0 : 1.0;
    l.samples += weight;
    addColors(l, sample.value(QStringLiteral("colors")).toString(), weight);
    if (const std::optional<double> radius = leadingNumber(sample.value(QStringLiteral("borderRadius"))))
        (*radius < 5 ? l.sharp : l.rounded) += weight;
    if (const std::optional<double> padding = leadingNumber(sample.value(QStringLiteral("padding")))) {
        if (*padding >= 16)
            l.airy += weight;
        else if (*padding < 12)
            l.compact += weight;
    }
    if (const std::optional<double> fontWeight = leadingNumber(sample.value(QStringLiteral("fontWeight")))) {
        if (*fontWeight <= 400)
            l.lightType += weight;
        else if (*fontWeight >= 600)
            l.heavyType += weight;
    }
    for (const QJsonValue &tag : sample.value(QStringLiteral("tags")).toArray())
        l.tags[tag.toString().trimmed().toLower()] += weight;
    const QString platform = sample.value(QStringLiteral("platform")).toString();
    if (!platform.isEmpty())
        l.platforms[platform] += 1;
}

// Which of two sides prevails clearly (by a third), if either.
int prevailing(double a, double b)
{
    if (a > 0 && a >= b * 1.34)
        return 1;
    if (b > 0 && b >= a * 1.34)
        return -1;
    return 0;
}

QString joinedWithAnd(const QStringList &items)
{
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString paletteClause(const Leanings &l)
{
    const int temperature = prevailing(l.warm, l.cool);
    const QString kind = l.warm + l.cool == 0 ? QStringLiteral("largely neutral palette")
                         : temperature > 0    ? QStringLiteral("warm palette")
                         : temperature < 0    ? QStringLiteral("cool palette")
                                              : QStringLiteral("palette that mixes warm and cool");
    const int saturation = prevailing(l.vivid, l.muted);
    if (saturation > 0)
        return kind + QStringLiteral(" with vivid accents");
    if (saturation < 0)
        return kind + QStringLiteral(" kept muted");
    return kind;
}

QString baseClause(const Leanings &l)
{
    switch (prevailing(l.dark, l.light)) {
    case 1: return QStringLiteral("dark interfaces");
    case -1: return QStringLiteral("light interfaces");
    default: return QStringLiteral("both dark and light interfaces");
    }
}

QStringList detailSentences(const Leanings &l)
{
    QStringList sentences;
    switch (prevailing(l.heavyType, l.lightType)) {
    case 1: sentences.append(QStringLiteral("Type tends to feel bold and assertive.")); break;
    case -1: sentences.append(QStringLiteral("Type tends to feel light and understated.")); break;
    default: break;
    }
    switch (prevailing(l.airy, l.compact)) {
    case 1: sentences.append(QStringLiteral("Layouts lean airy, with generous room around the content.")); break;
    case -1: sentences.append(QStringLiteral("Layouts lean compact and information-dense.")); break;
    default: break;
    }
    switch (prevailing(l.rounded, l.sharp)) {
    case 1: sentences.append(QStringLiteral("Corners are mostly softly rounded.")); break;
    case -1: sentences.append(QStringLiteral("Corners are mostly crisp and square.")); break;
    default: break;
    }
    return sentences;
}

QStringList vibeWords(const Leanings &l)
{
    QStringList words;
    const auto add = [&words](int side, const char *first, const char *second) {
        if (side != 0)
            words.append(QString::fromLatin1(side > 0 ? first : second));
    };
    add(prevailing(l.dark, l.light), "moody", "clean");
    add(prevailing(l.vivid, l.muted), "energetic", "calm");
    add(prevailing(l.airy, l.compact), "spacious", "efficient");
    add(prevailing(l.rounded, l.sharp), "friendly", "precise");
    return words.mid(0, 2);
}

QString recurringTags(const Leanings &l)
{
    QList<QPair<double, QString>> ranked;
    for (auto it = l.tags.constBegin(); it != l.tags.constEnd(); ++it) {
        if (it.value() >= 2 && !it.key().isEmpty())
            ranked.append({-it.value(), QString(it.key()).replace(u'-', u' ')});
    }
    std::sort(ranked.begin(), ranked.end());
    QStringList names;
    for (const auto &entry : ranked.mid(0, 3))
        names.append(entry.second);
    return names.isEmpty() ? QString() : QStringLiteral("Recurring threads: %1.").arg(joinedWithAnd(names));
}

QString platformName(const QString &code)
{
    static const QMap<QString, QString> names{{QStringLiteral("ios_app"), QStringLiteral("iOS apps")},
                                              {QStringLiteral("android_app"), QStringLiteral("Android apps")},
                                              {QStringLiteral("mobile_web"), QStringLiteral("the mobile web")},
                                              {QStringLiteral("website"), QStringLiteral("websites")},
                                              {QStringLiteral("macos_app"), QStringLiteral("macOS apps")},
                                              {QStringLiteral("windows_app"), QStringLiteral("Windows apps")},
                                              {QStringLiteral("desktop_app"), QStringLiteral("desktop apps")}};
    return names.value(code);
}

QString platformSentence(const Leanings &l)
{
    QStringList names;
    for (auto it = l.platforms.constBegin(); it != l.platforms.constEnd(); ++it) {
        if (!platformName(it.key()).isEmpty())
            names.append(platformName(it.key()));
    }
    if (names.size() < 2)
        return {};
    return QStringLiteral("Your collection spans %1, and the same sensibility carries across them.").arg(joinedWithAnd(names));
}

QString patternPhrase(QString pattern)
{
    pattern = pattern.trimmed();
    if (pattern.startsWith(QLatin1String("mostly ")))
        pattern = pattern.mid(7);
    return pattern;
}

// The written profile, in the second person throughout, as the app shows it.
QString profileText(const Leanings &l, const QJsonObject &body)
{
    QStringList sentences;
    if (l.samples > 0) {
        sentences.append(QStringLiteral("Across the designs you saved, you gravitate toward %1 with a %2.")
                             .arg(baseClause(l), paletteClause(l)));
        sentences += detailSentences(l);
        if (const QString tags = recurringTags(l); !tags.isEmpty())
            sentences.append(tags);
        if (const QString platforms = platformSentence(l); !platforms.isEmpty())
            sentences.append(platforms);
    }
    const QJsonObject ratings = body.value(QStringLiteral("ratings_summary")).toObject();
    const QString loved = ratings.value(QStringLiteral("loved_patterns")).toString();
    if (ratings.value(QStringLiteral("loved_count")).toInt() > 0 && !loved.isEmpty() && loved != QLatin1String("none"))
        sentences.append(QStringLiteral("The designs you loved while rating showed %1.").arg(patternPhrase(loved)));
    const qsizetype portfolio = body.value(QStringLiteral("portfolio_summary")).toObject().value(QStringLiteral("items")).toArray().size();
    if (portfolio > 0)
        sentences.append(QStringLiteral("Your own work points the same way and weighs as a strong signal of what you build."));
    if (const QStringList vibe = vibeWords(l); !vibe.isEmpty())
        sentences.append(QStringLiteral("Overall vibe: %1.").arg(joinedWithAnd(vibe)));
    return sentences.join(u' ');
}

std::optional<QString> antiPreferences(const QJsonObject &ratings)
{
    const int disliked = ratings.value(QStringLiteral("disliked_count")).toInt();
    if (disliked <= 0)
        return std::nullopt;
    QStringList bullets;
    const QString patterns = ratings.value(QStringLiteral("disliked_patterns")).toString();
    for (const QString &pattern : patterns.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        if (pattern != QLatin1String("none") && pattern != QLatin1String("mixed styles"))
            bullets.append(QStringLiteral("- You steer away from %1").arg(patternPhrase(pattern)));
    }
    if (bullets.isEmpty())
        bullets.append(QStringLiteral("- No single pattern stands out among the designs you disliked yet"));
    bullets.append(QStringLiteral("- You disliked %1 of %2 rated designs; treat these as soft signals")
                       .arg(disliked)
                       .arg(ratings.value(QStringLiteral("total")).toInt()));
    return bullets.mid(0, 4).join(u'\n');
}

QJsonObject scopedProfiles(const QJsonArray &samples, const QJsonArray &categories)
{
    QJsonObject profiles;
    for (const QJsonValue &value : categories) {
        const QString category = value.toString();
        Leanings l;
        for (const QJsonValue &sample : samples) {
            if (sample[QStringLiteral("category")].toString().compare(category, Qt::CaseInsensitive) == 0)
                addSample(l, sample.toObject());
        }
        if (l.samples == 0 || category.isEmpty())
            continue;
        QStringList sentences{QStringLiteral("For %1 designs, you lean toward %2 with a %3.").arg(category, baseClause(l), paletteClause(l))};
        sentences += detailSentences(l).mid(0, 2);
        profiles.insert(category, sentences.join(u' '));
    }
    return profiles;
}

} // namespace

namespace ProfileTemplates {

std::expected<QJsonObject, FunctionFailure> synthesize(const QJsonObject &body)
{
    const QJsonValue samplesValue = body.value(QStringLiteral("samples"));
    if (!samplesValue.isUndefined() && !samplesValue.isArray())
        return std::unexpected(FunctionFailure{400, QStringLiteral("samples must be a list.")});
    const QJsonArray samples = samplesValue.toArray();
    const QJsonObject ratings = body.value(QStringLiteral("ratings_summary")).toObject();
    if (samples.isEmpty() && ratings.value(QStringLiteral("total")).toInt() <= 0)
        return std::unexpected(FunctionFailure{422, QStringLiteral("Save or rate a few designs first: there is nothing to describe yet.")});

    Leanings all;
    for (const QJsonValue &sample : samples)
        addSample(all, sample.toObject());
    QJsonObject reply{{QStringLiteral("content"), profileText(all, body)}, {QStringLiteral("source"), QStringLiteral("local")}};
    if (const std::optional<QString> anti = antiPreferences(ratings))
        reply.insert(QStringLiteral("anti_preferences"), *anti);
    const QJsonArray categories = body.value(QStringLiteral("scoped_categories")).toArray();
    if (!categories.isEmpty())
        reply.insert(QStringLiteral("scoped_profiles"), scopedProfiles(samples, categories));
    return reply;
}

} // namespace ProfileTemplates
