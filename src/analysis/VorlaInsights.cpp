#include "VorlaInsights.h"

#include "InsightLabels.h"
#include "InsightPalette.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace InsightLabels;

namespace {

// Word lists, built once per process (function-local statics are initialised thread-safely).
const QSet<QString> &tagStopWords()
{
    static const QSet<QString> words{
        QStringLiteral("ui"), QStringLiteral("app"), QStringLiteral("apps"), QStringLiteral("web"),
        QStringLiteral("website"), QStringLiteral("mobile"), QStringLiteral("ios"), QStringLiteral("android"),
        QStringLiteral("desktop"), QStringLiteral("design"), QStringLiteral("screenshot"), QStringLiteral("screen"),
        QStringLiteral("interface"), QStringLiteral("page"), QStringLiteral("mobile-app"), QStringLiteral("web-app"),
    };
    return words;
}

const QSet<QString> &genericFamilies()
{
    static const QSet<QString> words{
        QStringLiteral("sans-serif"), QStringLiteral("serif"), QStringLiteral("system-ui"),
        QStringLiteral("unknown"), QStringLiteral("monospace"), QStringLiteral("-apple-system"),
    };
    return words;
}

QList<VorlaInsights::Share> shareList(const LabelShares &counted, qsizetype limit)
{
    QList<VorlaInsights::Share> result;
    for (const LabelCount &entry : counted.ordered) {
        if (result.size() == limit)
            break;
        result.append({entry.label, counted.shareOf(entry)});
    }
    return result;
}

void addTone(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    QList<std::optional<QString>> lightness, saturation, contrast;
    for (const DesignTokens *tokens : analysable) {
        if (!tokens->colorAnalysis)
            continue;
        lightness.append(clean(tokens->colorAnalysis->lightness));
        saturation.append(clean(tokens->colorAnalysis->saturationProfile));
        contrast.append(clean(tokens->colorAnalysis->contrastLevel));
    }
    if (const auto value = dominant(lightness)) {
        out.tone.append(*value == QLatin1String("balanced") ? QStringLiteral("Light and dark")
                                                            : QStringLiteral("Mostly ") + *value);
    }
    if (const auto value = dominant(saturation))
        out.tone.append(displayLabel(*value) + QStringLiteral(" color"));
    if (const auto value = dominant(contrast)) {
        out.tone.append(*value == QLatin1String("aaa") ? QStringLiteral("High contrast")
                                                       : displayLabel(*value) + QStringLiteral(" contrast"));
    }
}

// The first family of a font stack, without quotes and a trailing "Display" or "Text".
std::optional<QString> familyName(const std::optional<QString> &stack)
{
    if (!stack)
        return std::nullopt;
    QString name = *stack;
    name.remove(QLatin1Char('"'));
    name.remove(QLatin1Char('\''));
    name = trimmed(name.section(QLatin1Char(','), 0, 0));
    for (const QLatin1String variant : {QLatin1String("display"), QLatin1String("text")}) {
        const qsizetype cut = name.size() - variant.size();
        if (cut > 0 && name.endsWith(variant, Qt::CaseInsensitive) && name.at(cut - 1).isSpace()) {
            qsizetype start = cut - 1;
            while (start > 0 && name.at(start - 1).isSpace())
                --start;
            name.truncate(start);
            break;
        }
    }
    if (name.isEmpty() || genericFamilies().contains(name.toLower()))
        return std::nullopt;
    return name;
}

void addFamilies(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    QList<std::optional<QString>> names;
    for (const DesignTokens *tokens : analysable) {
        if (tokens->typography)
            names.append(familyName(tokens->typography->dominantFamily));
    }
    out.families = shareList(shares(names), 3);
}

QString weightName(double median)
{
    if (median <= 350)
        return QStringLiteral("Light");
    if (median <= 450)
        return QStringLiteral("Regular");
    if (median <= 550)
        return QStringLiteral("Medium");
    if (median <= 650)
        return QStringLiteral("Semibold");
    return QStringLiteral("Bold");
}

void addWeight(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    QList<double> samples;
    for (const DesignTokens *tokens : analysable) {
        std::optional<QString> text = tokens->fontWeight;
        if (tokens->typography && tokens->typography->dominantWeight)
            text = tokens->typography->dominantWeight;
        if (!text)
            continue;
        if (const std::optional<double> value = numericPrefix(*text))
            samples.append(*value);
    }
    if (const std::optional<double> m = median(samples))
        out.weight = weightName(*m);
}

std::optional<QString> densityLabel(const DesignTokens &tokens)
{
    if (!tokens.composition)
        return std::nullopt;
    const std::optional<QString> value = clean(tokens.composition->density);
    if (value == QLatin1String("sparse"))
        return QStringLiteral("spacious");
    if (value == QLatin1String("dense"))
        return QStringLiteral("compact");
    return value;
}

void addDensity(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    static const QStringList kept{QStringLiteral("spacious"), QStringLiteral("comfortable"), QStringLiteral("compact")};
    QList<std::optional<QString>> labels;
    for (const DesignTokens *tokens : analysable)
        labels.append(densityLabel(*tokens));
    const LabelShares counted = shares(labels);
    for (const LabelCount &entry : counted.ordered) {
        if (kept.contains(entry.label))
            out.density.append({entry.label, counted.shareOf(entry)});
    }
}

void addRadius(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    QList<double> samples;
    for (const DesignTokens *tokens : analysable) {
        std::optional<QString> text = tokens->borderRadius;
        if (tokens->shapes && tokens->shapes->dominantRadius)
            text = tokens->shapes->dominantRadius;
        if (!text)
            continue;
        const std::optional<double> value = numericPrefix(*text);
        if (value && *value < 999)
            samples.append(*value);
    }
    out.radius = median(samples);
}

void addFlatShare(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    const QString none = QStringLiteral("none");
    int counted = 0;
    int flat = 0;
    for (const DesignTokens *tokens : analysable) {
        bool hasShadow = false;
        if (tokens->shadows && tokens->shadows->styles) {
            const QStringList &styles = *tokens->shadows->styles;
            hasShadow = std::any_of(styles.begin(), styles.end(), [&](const QString &s) { return s != none; });
        } else if (tokens->shadow) {
            hasShadow = *tokens->shadow != none;
        } else {
            continue;
        }
        ++counted;
        if (!hasShadow)
            ++flat;
    }
    if (counted > 2)
        out.flatShare = double(flat) / counted;
}

void addLayouts(const QList<const DesignTokens *> &analysable, VorlaInsights &out)
{
    QList<std::optional<QString>> labels;
    for (const DesignTokens *tokens : analysable) {
        if (tokens->composition)
            labels.append(clean(tokens->composition->layoutType));
    }
    const LabelShares counted = shares(labels);
    for (const LabelCount &entry : counted.ordered) {
        if (out.layouts.size() == 2)
            break;
        if (counted.shareOf(entry) >= 0.15)
            out.layouts.append(displayLabel(entry.label));
    }
}

// Tags and evidence, over every reference ---------------------------------------------------

QStringList referenceTags(const VorlaInsights::Reference &reference)
{
    QStringList raw = reference.tags;
    if (raw.isEmpty() && reference.tokens)
        raw = reference.tokens->suggestedTags;
    QStringList distinct;
    for (const QString &tag : VorlaInsights::normalizeTags(raw)) {
        if (!tagStopWords().contains(tag) && !distinct.contains(tag))
            distinct.append(tag);
    }
    return distinct;
}

void addTags(const QList<VorlaInsights::Reference> &references, VorlaInsights &out)
{
    QList<std::optional<QString>> all;
    for (const VorlaInsights::Reference &reference : references) {
        for (const QString &tag : referenceTags(reference))
            all.append(tag);
    }
    const LabelShares counted = shares(all);
    for (const LabelCount &entry : counted.ordered) {
        if (out.tags.size() == 6)
            break;
        if (std::lround(counted.shareOf(entry) * counted.total) > 1)
            out.tags.append(displayLabel(entry.label));
    }
}

void addEvidence(const QList<VorlaInsights::Reference> &references, VorlaInsights &out)
{
    // Favourites first, newest first, then input order; only the first six are needed.
    struct Candidate
    {
        bool favorite;
        qint64 time;
        qsizetype index;
        bool operator<(const Candidate &o) const
        {
            if (favorite != o.favorite)
                return favorite;
            if (time != o.time)
                return time > o.time;
            return index < o.index;
        }
    };
    QList<Candidate> shown;
    for (qsizetype i = 0; i < references.size(); ++i) {
        const VorlaInsights::Reference &reference = references.at(i);
        if (!reference.evidence || !reference.evidence->screenshotPath)
            continue;
        const qint64 time = reference.date.isValid() ? reference.date.toMSecsSinceEpoch()
                                                     : std::numeric_limits<qint64>::min();
        shown.append({reference.isFavorite, time, i});
    }
    const auto end = shown.begin() + std::min<qsizetype>(shown.size(), 6);
    std::partial_sort(shown.begin(), end, shown.end());
    for (auto it = shown.begin(); it != end; ++it)
        out.evidence.append(*references.at(it->index).evidence);
}

bool isAnalysable(const std::optional<DesignTokens> &tokens)
{
    return tokens
        && (!tokens->colors.isEmpty() || tokens->typography || tokens->composition || tokens->colorAnalysis);
}

} // namespace

VorlaInsights VorlaInsights::build(const QList<Reference> &references)
{
    VorlaInsights insights;
    QList<const DesignTokens *> analysable;
    for (const Reference &reference : references) {
        if (isAnalysable(reference.tokens))
            analysable.append(&*reference.tokens);
    }
    insights.analyzed = int(analysable.size());
    const InsightPalette::Swatches palette = InsightPalette::swatches(analysable);
    insights.neutrals = palette.neutrals;
    insights.accents = palette.accents;
    addTone(analysable, insights);
    addFamilies(analysable, insights);
    addWeight(analysable, insights);
    addDensity(analysable, insights);
    addRadius(analysable, insights);
    addFlatShare(analysable, insights);
    addLayouts(analysable, insights);
    addTags(references, insights);
    addEvidence(references, insights);
    return insights;
}

QCoro::Task<VorlaInsights> VorlaInsights::buildInBackground(QList<Reference> references)
{
    QFuture<VorlaInsights> future = QtConcurrent::run([references] { return build(references); });
    VorlaInsights insights = co_await future;
    co_return insights;
}
