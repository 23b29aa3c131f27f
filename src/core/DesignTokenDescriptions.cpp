#include "DesignTokenDescriptions.h"

#include "HexDigit.h"

#include "DesignTokens.h"


#include <algorithm>

namespace {

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// Six characters once every "#" is gone, read as an unsigned hexadecimal number; a leading
// "+" is one of the six, and a leading "-" is only accepted before zeros.
std::optional<Rgb> parseHexColor(const QString &text)
{
    QString digits = text;
    digits.remove(u'#');
    if (digits.size() != 6)
        return std::nullopt;
    const QChar sign = digits.front();
    if (sign == u'+' || sign == u'-')
        digits.remove(0, 1);
    if (!std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    const uint value = digits.toUInt(nullptr, 16);
    if (sign == u'-' && value != 0)
        return std::nullopt;
    return Rgb{int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

// One number of a colour function's arguments: "0", "0.0", ".5", "0%".
std::optional<double> colorComponent(QString text)
{
    text = text.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The alpha of a colour function's arguments: the fourth of "r, g, b, a" or what follows "/"
// in "r g b / a"; 1 when there is none.
double alphaOf(QStringView arguments)
{
    const qsizetype slash = arguments.indexOf(u'/');
    if (slash >= 0)
        return colorComponent(arguments.mid(slash + 1).toString()).value_or(1.0);
    const QList<QStringView> parts = arguments.split(u',');
    return parts.size() == 4 ? colorComponent(parts.last().toString()).value_or(1.0) : 1.0;
}

// The alpha of every colour in a shadow text: rgb(), rgba(), hsl(), hsla() and the keyword
// transparent. Plain code, no shared regular expression: the words may be made on any thread.
QList<double> colorAlphas(const QString &shadow)
{
    static const QStringList functions{QStringLiteral("rgb"), QStringLiteral("rgba"), QStringLiteral("hsl"),
                                       QStringLiteral("hsla")};
    const QString text = shadow.toLower();
    QList<double> alphas;
    for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', open + 1)) {
        qsizetype start = open;
        while (start > 0 && isLetter(text.at(start - 1)))
            --start;
        if (!functions.contains(text.mid(start, open - start)))
            continue;
        const qsizetype close = text.indexOf(u')', open);
        const qsizetype end = close < 0 ? text.size() : close;
        alphas.append(alphaOf(QStringView(text).mid(open + 1, end - open - 1)));
    }
    const QString keyword = QStringLiteral("transparent");
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + 1)) {
        const qsizetype after = at + keyword.size();
        if ((at == 0 || !isLetter(text.at(at - 1))) && (after == text.size() || !isLetter(text.at(after))))
            alphas.append(0.0);
    }
    return alphas;
}

// Colours are present and every one of them is fully transparent.
bool hasOnlyInvisibleColors(const QString &shadow)
{
    const QList<double> alphas = colorAlphas(shadow);
    return !alphas.isEmpty() && std::all_of(alphas.cbegin(), alphas.cend(), [](double a) { return a == 0.0; });
}

// "0", "-0", "0.0", ".0", "0px", "0rem".
bool isZeroLength(QStringView piece)
{
    for (const char *unit : {"px", "pt", "rem", "em"}) {
        if (piece.endsWith(QLatin1String(unit))) {
            piece.chop(qstrlen(unit));
            break;
        }
    }
    if (!piece.isEmpty() && (piece.front() == u'+' || piece.front() == u'-'))
        piece = piece.mid(1);
    const bool hasZero = piece.contains(u'0');
    const bool onlyZerosAndOneDot = std::all_of(piece.begin(), piece.end(), [](QChar c) { return c == u'0' || c == u'.'; })
                                    && piece.count(u'.') <= 1;
    return hasZero && onlyZerosAndOneDot;
}

// Nothing but zero lengths: "0", "0 0 0", "0px 0px 0px 0px".
bool isBareZeroShadow(const QString &shadow)
{
    const QList<QStringView> pieces = QStringView(shadow).split(u' ', Qt::SkipEmptyParts);
    return !pieces.isEmpty() && std::all_of(pieces.cbegin(), pieces.cend(), isZeroLength);
}

} // namespace

std::optional<qint64> DesignTokenDescriptions::wholeTextInteger(QStringView text)
{
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QList<qint64> DesignTokenDescriptions::spacedIntegers(const QString &text)
{
    QList<qint64> numbers;
    for (const QStringView piece : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> n = wholeTextInteger(piece))
            numbers.append(*n);
    }
    return numbers;
}

bool DesignTokenDescriptions::isDarkHexColor(const QString &hex)
{
    const std::optional<Rgb> rgb = parseHexColor(hex);
    if (!rgb)
        return false;
    const double luma = ((rgb->r / 255.0) * 0.299 + (rgb->g / 255.0) * 0.587) + (rgb->b / 255.0) * 0.114;
    return luma < 0.4;
}

bool DesignTokenDescriptions::isMutedHexColor(const QString &hex)
{
    const std::optional<Rgb> rgb = parseHexColor(hex);
    if (!rgb)
        return false;
    const double max = std::max({rgb->r, rgb->g, rgb->b});
    const double min = std::min({rgb->r, rgb->g, rgb->b});
    return max == 0 || (max - min) / max < 0.4;
}

QString DesignTokenDescriptions::paletteDescription(const QList<ColorToken> &colors)
{
    const ColorToken *firstBase = nullptr;
    bool hasAccent = false;
    bool allAccentsMuted = true;
    for (const ColorToken &color : colors) {
        if (color.role == QLatin1String("background") || color.role == QLatin1String("surface")) {
            if (!firstBase)
                firstBase = &color;
        } else if (color.role == QLatin1String("primary") || color.role == QLatin1String("accent")
                   || color.role == QLatin1String("secondary")) {
            hasAccent = true;
            allAccentsMuted = allAccentsMuted && isMutedHexColor(color.hex);
        }
    }
    QStringList parts;
    if (firstBase)
        parts.append(isDarkHexColor(firstBase->hex) ? QStringLiteral("dark base") : QStringLiteral("light base"));
    if (hasAccent)
        parts.append(allAccentsMuted ? QStringLiteral("muted accents") : QStringLiteral("vibrant accents"));
    return parts.isEmpty() ? QStringLiteral("multi-tone palette") : parts.join(QLatin1String(", "));
}

QString DesignTokenDescriptions::describeFontWeight(const QString &weight)
{
    const std::optional<qint64> n = wholeTextInteger(weight);
    if (!n)
        return weight;
    if (*n <= 300)
        return QStringLiteral("light");
    if (*n < 500)
        return QStringLiteral("regular");
    if (*n == 500)
        return QStringLiteral("medium");
    if (*n < 700)
        return QStringLiteral("semi-bold");
    return QStringLiteral("bold");
}

QString DesignTokenDescriptions::describeFontSize(const QString &size)
{
    const std::optional<qint64> n = wholeTextInteger(size);
    if (!n)
        return QStringLiteral("standard-sized");
    if (*n < 13)
        return QStringLiteral("compact");
    if (*n <= 15)
        return QStringLiteral("standard-sized");
    if (*n <= 18)
        return QStringLiteral("readable");
    return QStringLiteral("large");
}

QString DesignTokenDescriptions::describeSpacing(const QString &value, const QString &noun)
{
    const QList<qint64> numbers = spacedIntegers(value);
    QString word = QStringLiteral("moderate ");
    if (!numbers.isEmpty()) {
        const qint64 n = numbers.front();
        if (n <= 8)
            word = QStringLiteral("tight ");
        else if (n <= 16)
            word = QStringLiteral("moderate ");
        else if (n <= 24)
            word = QStringLiteral("generous ");
        else
            word = QStringLiteral("very spacious ");
    }
    return word + noun;
}

QString DesignTokenDescriptions::describeCornerRadius(const QString &radius)
{
    if (radius == QLatin1String("none") || radius == QLatin1String("0"))
        return QStringLiteral("sharp corners");
    const std::optional<qint64> n = wholeTextInteger(radius);
    if (!n || *n < 1)
        return QStringLiteral("rounded corners");
    if (*n <= 4)
        return QStringLiteral("subtly rounded corners");
    if (*n <= 8)
        return QStringLiteral("moderately rounded corners");
    if (*n <= 16)
        return QStringLiteral("well-rounded corners");
    return QStringLiteral("pill-shaped / heavily rounded corners");
}

std::optional<qint64> DesignTokenDescriptions::shadowBlurRadius(const QString &shadow)
{
    const QList<qint64> numbers = spacedIntegers(shadow);
    if (numbers.size() < 3)
        return std::nullopt;
    return numbers.at(2);
}

QString DesignTokenDescriptions::describeShadow(const QString &shadow)
{
    // Flat means no visible shadow at all: "none", only fully transparent colours, or
    // nothing but zero lengths. A faint shadow such as "0 2 4 rgba(0,0,0,0.08)" is still one.
    if (shadow == QLatin1String("none") || hasOnlyInvisibleColors(shadow) || isBareZeroShadow(shadow))
        return QStringLiteral("flat, no shadows");
    const std::optional<qint64> blur = shadowBlurRadius(shadow);
    if (!blur)
        return QStringLiteral("light elevation");
    if (*blur > 4)
        return QStringLiteral("noticeable shadow depth");
    return QStringLiteral("subtle shadow depth");
}

QStringList DesignTokenDescriptions::observedFeelPhrases(const DesignTokens &tokens)
{
    QStringList phrases;
    if (!tokens.colors.isEmpty())
        phrases.append(paletteDescription(tokens.colors));
    if (tokens.fontSize && tokens.fontWeight)
        phrases.append(describeFontSize(*tokens.fontSize) + QLatin1String(" type at ")
                       + describeFontWeight(*tokens.fontWeight) + QLatin1String(" weight"));
    else if (tokens.fontSize)
        phrases.append(describeFontSize(*tokens.fontSize) + QLatin1String(" type"));
    else if (tokens.fontWeight)
        phrases.append(describeFontWeight(*tokens.fontWeight) + QLatin1String(" weight type"));
    if (tokens.padding)
        phrases.append(describeSpacing(*tokens.padding, QStringLiteral("padding")));
    if (tokens.spacing)
        phrases.append(describeSpacing(*tokens.spacing, QStringLiteral("element spacing")));
    if (tokens.borderRadius)
        phrases.append(describeCornerRadius(*tokens.borderRadius));
    if (tokens.shadow)
        phrases.append(describeShadow(*tokens.shadow));
    return phrases;
}
