#include "ReferenceBreakdownRows.h"

namespace {

using Fragment = std::optional<QString>;

Fragment with(const std::optional<QString> &value, const QString &prefix, const QString &suffix)
{
    if (!value)
        return std::nullopt;
    return prefix + *value + suffix;
}

Fragment suffixed(const std::optional<QString> &value, const QString &suffix)
{
    return with(value, QString(), suffix);
}

// A value the analysis wrote as words of its own ("muted with one vivid accent", "very_dense",
// "8pt grid") reads as it is; a single word ("compact") takes the word that says what it
// measures ("compact density").
Fragment breakdownDescribed(const std::optional<QString> &value, const QString &suffix)
{
    if (!value)
        return std::nullopt;
    const QString words = QString(*value).replace(u'_', u' ').trimmed();
    if (words.contains(u' ') || words.contains(suffix.trimmed(), Qt::CaseInsensitive))
        return *value;
    return *value + suffix;
}

Fragment breakdownDensity(const std::optional<QString> &value)
{
    // Airy is how much room there is, not how dense it is.
    if (value && value->compare(QLatin1String("airy"), Qt::CaseInsensitive) == 0)
        return *value + QStringLiteral(" spacing");
    if (value && value->contains(QLatin1String("dens"), Qt::CaseInsensitive))
        return *value;
    return breakdownDescribed(value, QStringLiteral(" density"));
}

Fragment breakdownSaturation(const std::optional<QString> &value)
{
    // Neither saturated nor not: the palette has no colour to speak of.
    if (value && value->compare(QLatin1String("neutral"), Qt::CaseInsensitive) == 0)
        return *value + QStringLiteral(" colors");
    return breakdownDescribed(value, QStringLiteral(" saturation"));
}

// The fragments that exist, joined with ", "; none when no fragment exists.
std::optional<QString> joined(std::initializer_list<Fragment> fragments, bool underscores, bool capitalised)
{
    QStringList parts;
    for (const Fragment &fragment : fragments) {
        if (!fragment)
            continue;
        QString part = *fragment;
        if (underscores)
            part.replace(u'_', u' ');
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    QString text = parts.join(QStringLiteral(", "));
    if (capitalised && !text.isEmpty()) {
        const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
        text = text.left(first).toUpper() + text.mid(first);
    }
    return text;
}

void add(QList<ReferenceBreakdownRows::Row> &rows, const QString &term, const std::optional<QString> &detail)
{
    if (detail)
        rows.append({term, *detail});
}

std::optional<QString> layout(const DesignTokens &tokens)
{
    if (!tokens.composition)
        return std::nullopt;
    const CompositionTokens &c = *tokens.composition;
    // "sidebar-content" is the layout of a sidebar and content.
    const Fragment layoutType = c.layoutType ? Fragment(QString(*c.layoutType).replace(u'-', u' ')) : std::nullopt;
    return joined({layoutType, breakdownDensity(c.density), breakdownDescribed(c.alignmentGrid, QStringLiteral(" grid"))}, true, true);
}

std::optional<QString> typography(const DesignTokens &tokens)
{
    if (!tokens.typography) {
        if (!tokens.fontSize)
            return std::nullopt;
        return joined({tokens.fontSize, with(tokens.fontWeight, QStringLiteral("weight "), QString())}, false, false);
    }
    const TypographyTokens &t = *tokens.typography;
    const Fragment levels = t.hierarchyLevels ? Fragment(QString::number(*t.hierarchyLevels) + QStringLiteral(" levels of hierarchy"))
                                              : std::nullopt;
    return joined({suffixed(t.dominantSize, QStringLiteral(" body")), with(t.dominantWeight, QStringLiteral("weight "), QString()),
                   levels, suffixed(t.lineHeight, QStringLiteral(" line height"))},
                  false, true);
}

std::optional<QString> color(const DesignTokens &tokens)
{
    if (!tokens.colorAnalysis)
        return std::nullopt;
    const ColorAnalysisTokens &c = *tokens.colorAnalysis;
    return joined({c.lightness, breakdownDescribed(c.contrastLevel, QStringLiteral(" contrast")), breakdownSaturation(c.saturationProfile)}, true,
                  true);
}

std::optional<QString> shape(const DesignTokens &tokens)
{
    if (!tokens.shapes)
        return joined({suffixed(tokens.borderRadius, QStringLiteral(" corners"))}, false, false);
    const ShapeTokens &s = *tokens.shapes;
    const std::optional<QString> radius = s.dominantRadius ? s.dominantRadius : tokens.borderRadius;
    if (!radius)
        return std::nullopt;
    return joined({suffixed(radius, QStringLiteral(" corners")), suffixed(s.consistency, QStringLiteral(" consistency"))}, false,
                  true);
}

std::optional<QString> depth(const DesignTokens &tokens)
{
    if (!tokens.shadow || tokens.shadow->isEmpty() || tokens.shadow->toLower() == QLatin1String("none"))
        return std::nullopt;
    return joined({tokens.shadow}, false, true);
}

} // namespace

QList<ReferenceBreakdownRows::Row> ReferenceBreakdownRows::of(const std::optional<ReferenceDetail> &detail)
{
    if (!detail || !detail->tokens)
        return {};
    return of(*detail->tokens);
}

QList<ReferenceBreakdownRows::Row> ReferenceBreakdownRows::of(const DesignTokens &tokens)
{
    QList<Row> rows;
    add(rows, QStringLiteral("Layout"), layout(tokens));
    add(rows, QStringLiteral("Typography"), typography(tokens));
    add(rows, QStringLiteral("Color"), color(tokens));
    add(rows, QStringLiteral("Shape"), shape(tokens));
    add(rows, QStringLiteral("Spacing"),
        joined({suffixed(tokens.spacing, QStringLiteral(" between elements")), suffixed(tokens.padding, QStringLiteral(" padding"))},
               false, true));
    add(rows, QStringLiteral("Depth"), depth(tokens));
    return rows;
}

QString ReferenceBreakdownRows::placeholder(const std::optional<ReferenceDetail> &detail)
{
    if (!detail)
        return loadingText;
    return of(detail).isEmpty() ? notReadyText : QString();
}
