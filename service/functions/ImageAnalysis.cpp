#include "ImageAnalysis.h"

#include "ColorRoles.h"
#include "LayoutMeasures.h"
#include "PaletteClustering.h"

#include <QColor>
#include <QJsonArray>

#include <cmath>
#include <numeric>

namespace {

constexpr double vividMeanChroma = 0.12;

QString hex(QRgb color)
{
    return QColor(color).name(QColor::HexRgb).toUpper();
}

double rounded(double value, int digits = 2)
{
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

bool isWarmHue(double hue)
{
    return hue >= 330.0 || hue < 115.0;
}

// "warm", "cool", "mixed" or "neutral", from the colourful groups weighted by area and chroma.
QString temperature(const QList<PaletteCluster> &clusters)
{
    double warm = 0;
    double cool = 0;
    double colorfulShare = 0;
    for (const PaletteCluster &cluster : clusters) {
        if (cluster.chroma() < ColorRoles::colorfulChroma)
            continue;
        (isWarmHue(cluster.hue()) ? warm : cool) += cluster.share * cluster.chroma();
        colorfulShare += cluster.share;
    }
    // A few coloured pixels (an icon, a link) do not set a palette's temperature.
    if (colorfulShare < 0.003)
        return QStringLiteral("neutral");
    const double total = warm + cool;
    const double warmShare = warm / total;
    if (warmShare >= 0.7)
        return QStringLiteral("warm");
    if (warmShare <= 0.3)
        return QStringLiteral("cool");
    return QStringLiteral("mixed");
}

QString saturationProfile(const QList<PaletteCluster> &clusters)
{
    double colorfulShare = 0;
    double chromaSum = 0;
    double strongest = 0;
    for (const PaletteCluster &cluster : clusters) {
        if (cluster.chroma() < ColorRoles::colorfulChroma)
            continue;
        colorfulShare += cluster.share;
        chromaSum += cluster.share * cluster.chroma();
        strongest = std::max(strongest, cluster.chroma());
    }
    if (colorfulShare == 0)
        return QStringLiteral("neutral");
    if (colorfulShare < 0.15 && strongest >= vividMeanChroma)
        return QStringLiteral("muted with one vivid accent");
    if (colorfulShare >= 0.15 && chromaSum / colorfulShare >= vividMeanChroma)
        return QStringLiteral("vivid");
    return QStringLiteral("muted");
}

QString lightness(const PaletteCluster &background)
{
    if (background.lightness < 0.4)
        return QStringLiteral("dark");
    if (background.lightness > 0.75)
        return QStringLiteral("light");
    return QStringLiteral("medium");
}

QString contrastLevel(double ratio)
{
    if (ratio >= 7.0)
        return QStringLiteral("high");
    if (ratio >= 4.5)
        return QStringLiteral("medium");
    return QStringLiteral("low");
}

QJsonObject pair(const RoledColor &text, const RoledColor &background)
{
    return {{QStringLiteral("text"), hex(text.cluster.color)},
            {QStringLiteral("bg"), hex(background.cluster.color)},
            {QStringLiteral("contrast"), rounded(PaletteClustering::contrastRatio(text.cluster.color, background.cluster.color), 1)}};
}

QJsonObject colorAnalysis(const QList<PaletteCluster> &clusters, const QList<RoledColor> &colors)
{
    QJsonObject analysis{{QStringLiteral("dominantPalette"), temperature(clusters)},
                         {QStringLiteral("saturationProfile"), saturationProfile(clusters)},
                         {QStringLiteral("lightness"), lightness(clusters.first())}};
    const std::optional<RoledColor> background = ColorRoles::find(colors, QStringLiteral("background"));
    const std::optional<RoledColor> text = ColorRoles::find(colors, QStringLiteral("text"));
    if (background && text) {
        analysis.insert(QStringLiteral("contrastLevel"),
                        contrastLevel(PaletteClustering::contrastRatio(text->cluster.color, background->cluster.color)));
        QJsonArray pairs{pair(*text, *background)};
        if (const std::optional<RoledColor> surface = ColorRoles::find(colors, QStringLiteral("surface")))
            pairs.append(pair(*text, *surface));
        analysis.insert(QStringLiteral("textBackgroundPairs"), pairs);
    }
    return analysis;
}

QStringList tags(const QJsonObject &analysis, const LayoutMeasures &layout)
{
    const QString light = analysis.value(QStringLiteral("lightness")).toString();
    QStringList result{light == QLatin1String("dark")    ? QStringLiteral("dark-mode")
                       : light == QLatin1String("light") ? QStringLiteral("light-mode")
                                                         : QStringLiteral("mid-tone")};
    const QString density = layout.density();
    result.append(density == QLatin1String("airy")    ? QStringLiteral("minimal")
                  : density == QLatin1String("dense") ? QStringLiteral("dense")
                                                      : QStringLiteral("balanced-layout"));
    const QString saturation = analysis.value(QStringLiteral("saturationProfile")).toString();
    result.append(saturation == QLatin1String("neutral") ? QStringLiteral("monochrome")
                  : saturation == QLatin1String("vivid") ? QStringLiteral("vibrant")
                                                         : QStringLiteral("muted"));
    const QString temperature = analysis.value(QStringLiteral("dominantPalette")).toString();
    if (temperature == QLatin1String("warm") || temperature == QLatin1String("cool"))
        result.append(temperature + QStringLiteral("-palette"));
    if (analysis.value(QStringLiteral("contrastLevel")).toString() == QLatin1String("high"))
        result.append(QStringLiteral("high-contrast"));
    return result;
}

QJsonArray palette(const QList<RoledColor> &colors)
{
    QJsonArray entries;
    for (const RoledColor &color : colors)
        entries.append(QJsonObject{{QStringLiteral("hex"), hex(color.cluster.color)}, {QStringLiteral("role"), color.role}});
    return entries;
}

bool oneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

namespace ImageAnalysis {

QString orientation(QSize size)
{
    if (size.width() == size.height())
        return QStringLiteral("square");
    return size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

QString aspectRatio(QSize size)
{
    if (size.isEmpty())
        return QStringLiteral("unknown");
    struct Named
    {
        double value;
        const char *text;
    };
    static const Named common[] = {{1.0, "1:1"},         {4.0 / 3, "4:3"},      {3.0 / 2, "3:2"},    {16.0 / 10, "16:10"},
                                   {16.0 / 9, "16:9"},   {21.0 / 9, "21:9"},    {3.0 / 4, "3:4"},    {2.0 / 3, "2:3"},
                                   {10.0 / 16, "10:16"}, {9.0 / 16, "9:16"},    {9.0 / 19.5, "9:19.5"}, {19.5 / 9, "19.5:9"}};
    const double ratio = double(size.width()) / size.height();
    for (const Named &named : common) {
        if (std::fabs(ratio - named.value) / named.value < 0.02)
            return QString::fromLatin1(named.text);
    }
    const int divisor = std::gcd(size.width(), size.height());
    return QStringLiteral("%1:%2").arg(size.width() / divisor).arg(size.height() / divisor);
}

PlatformGuess guessPlatform(QSize size)
{
    if (size.isEmpty())
        return {QStringLiteral("unknown"), 0.0, QStringLiteral("unknown"), {}};
    const int shortSide = std::min(size.width(), size.height());
    const int longSide = std::max(size.width(), size.height());
    const double aspect = double(longSide) / shortSide;
    const bool portrait = size.height() > size.width();
    const bool iosWidth = oneOf(shortSide, {375, 390, 393, 402, 414, 428, 430, 440, 750, 828, 1125, 1170, 1179, 1206,
                                            1242, 1284, 1290, 1320});
    const bool androidWidth = oneOf(shortSide, {360, 384, 411, 412, 720, 1080, 1440});
    // A tall screen is a phone; a wide one only with a phone's width (else an ultra-wide monitor).
    if ((portrait && aspect >= 1.7 && shortSide <= 1440) || (!portrait && aspect >= 2.0 && (iosWidth || androidWidth) && longSide <= (iosWidth ? 2868 : 2400))) {
        if (iosWidth)
            return {QStringLiteral("ios_app"), 0.5, QStringLiteral("phone"), QStringLiteral("ios")};
        if (androidWidth)
            return {QStringLiteral("android_app"), 0.4, QStringLiteral("phone"), QStringLiteral("android")};
        return {QStringLiteral("unknown"), 0.2, QStringLiteral("phone"), {}};
    }
    if (aspect >= 1.25 && aspect <= 1.45 && oneOf(longSide, {1024, 1133, 1180, 1194, 1366, 2048, 2266, 2360, 2388, 2732}))
        return {QStringLiteral("unknown"), 0.2, QStringLiteral("tablet"), {}};
    if (size.width() >= 1024 && size.width() > size.height())
        return {QStringLiteral("unknown"), 0.2, QStringLiteral("desktop"), {}};
    return {QStringLiteral("unknown"), 0.1, QStringLiteral("unknown"), {}};
}

QJsonObject analyze(const QImage &image)
{
    const QList<PaletteCluster> clusters = PaletteClustering::clusters(image);
    if (clusters.isEmpty())
        return {};
    const QList<RoledColor> colors = ColorRoles::assign(clusters);
    const LayoutMeasures layout = LayoutMeasures::measure(image);
    const QJsonObject analysis = colorAnalysis(clusters, colors);
    const PlatformGuess guess = guessPlatform(image.size());

    QJsonObject tokens{
        {QStringLiteral("colors"), palette(colors)},
        {QStringLiteral("suggestedTags"), QJsonArray::fromStringList(tags(analysis, layout))},
        {QStringLiteral("suggestedPlatform"), guess.platform},
        {QStringLiteral("platformConfidence"), guess.confidence},
        {QStringLiteral("colorAnalysis"), analysis},
        {QStringLiteral("composition"),
         QJsonObject{{QStringLiteral("density"), layout.density()},
                     {QStringLiteral("whitespaceRatio"), rounded(layout.whitespaceRatio)},
                     {QStringLiteral("symmetry"), layout.symmetric ? QStringLiteral("symmetric") : QStringLiteral("asymmetric")}}},
        {QStringLiteral("imageMeta"),
         QJsonObject{{QStringLiteral("aspectRatio"), aspectRatio(image.size())},
                     {QStringLiteral("deviceClass"), guess.deviceClass},
                     {QStringLiteral("orientation"), orientation(image.size())}}},
    };
    if (!guess.identity.isEmpty())
        tokens.insert(QStringLiteral("designIdentity"), QJsonObject{{QStringLiteral("platform"), guess.identity}});
    return tokens;
}

} // namespace ImageAnalysis
