#include "InsightLabels.h"

#include "TextTrim.h"

#include <QHash>

#include <algorithm>

namespace InsightLabels {

QString trimmed(const QString &text)
{
    return TextTrim::spacesAndTabs(text);
}

QString upperFirst(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1);
}

std::optional<QString> clean(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString text = trimmed(*value).toLower();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString displayLabel(const QString &value)
{
    QString spaced;
    spaced.reserve(value.size());
    bool inRun = false;
    for (const QChar c : value) {
        const bool separator = c == QLatin1Char('-') || c == QLatin1Char('_');
        if (separator && !inRun)
            spaced.append(QLatin1Char(' '));
        else if (!separator)
            spaced.append(c);
        inRun = separator;
    }
    return upperFirst(trimmed(spaced).toLower());
}

std::optional<double> numericPrefix(const QString &text)
{
    qsizetype length = 0;
    while (length < text.size()) {
        const char16_t c = text.at(length).unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'))
            break;
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    bool ok = false;
    const double value = QStringView(text).left(length).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> median(QList<double> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values.at(middle);
    return (values.at(middle - 1) + values.at(middle)) / 2;
}

LabelShares shares(const QList<std::optional<QString>> &labels)
{
    LabelShares result;
    QHash<QString, qsizetype> index;
    for (const std::optional<QString> &label : labels) {
        if (!label)
            continue;
        ++result.total;
        const auto found = index.constFind(*label);
        if (found != index.cend()) {
            ++result.ordered[*found].count;
        } else {
            index.insert(*label, result.ordered.size());
            result.ordered.append({*label, 1});
        }
    }
    std::stable_sort(result.ordered.begin(), result.ordered.end(),
                     [](const LabelCount &a, const LabelCount &b) { return a.count > b.count; });
    return result;
}

std::optional<QString> dominant(const QList<std::optional<QString>> &labels)
{
    const LabelShares counted = shares(labels);
    if (counted.total < 3 || counted.ordered.isEmpty())
        return std::nullopt;
    const LabelCount &first = counted.ordered.first();
    return counted.shareOf(first) >= 0.45 ? std::optional<QString>(first.label) : std::nullopt;
}

} // namespace InsightLabels
