#include "VorlaInsights.h"

#include "InsightLabels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

using namespace InsightLabels;

namespace {

const QSet<QString> &genericDescriptors()
{
    static const QSet<QString> words{
        QStringLiteral("modern"), QStringLiteral("clean"), QStringLiteral("simple"), QStringLiteral("sleek"),
        QStringLiteral("aesthetic"), QStringLiteral("aesthetics"), QStringLiteral("professional"),
        QStringLiteral("user friendly"), QStringLiteral("user-friendly"), QStringLiteral("elegant"),
        QStringLiteral("stylish"), QStringLiteral("beautiful"), QStringLiteral("contemporary"),
        QStringLiteral("polished"), QStringLiteral("nice"),
    };
    return words;
}

const QSet<QString> &hedgeWords()
{
    static const QSet<QString> words{
        QStringLiteral("mostly"), QStringLiteral("slightly"), QStringLiteral("very"), QStringLiteral("often"),
        QStringLiteral("more"),
    };
    return words;
}

QStringList contentWords(const QString &candidate)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty() && !hedgeWords().contains(word))
            words.append(word);
        word.clear();
    };
    for (const QChar c : candidate.toLower()) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            flush();
        else
            word.append(c);
    }
    flush();
    return words;
}

bool containsAll(const QStringList &words, const QStringList &within)
{
    return std::all_of(words.begin(), words.end(), [&](const QString &w) { return within.contains(w); });
}

QStringList distinctKeywords(const QStringList &candidates, qsizetype limit)
{
    struct Accepted
    {
        QString text;
        QStringList words;
    };
    QList<Accepted> accepted;
    for (const QString &raw : candidates) {
        const QString candidate = trimmed(raw);
        if (candidate.isEmpty() || genericDescriptors().contains(candidate.toLower()))
            continue;
        const QStringList words = contentWords(candidate);
        if (words.isEmpty())
            continue;
        const auto overlapping = std::find_if(accepted.begin(), accepted.end(), [&](const Accepted &keyword) {
            return containsAll(keyword.words, words) || containsAll(words, keyword.words);
        });
        if (overlapping == accepted.end())
            accepted.append({candidate, words});
        else if (overlapping->words.size() < words.size())
            *overlapping = {candidate, words};
    }
    QStringList result;
    for (const Accepted &keyword : accepted.first(std::min(accepted.size(), limit)))
        result.append(keyword.text);
    return result;
}

} // namespace

QStringList VorlaInsights::keywords() const
{
    QStringList candidates = tags;
    candidates += tone;
    candidates.append(density.isEmpty() ? QString() : upperFirst(density.first().label) + QStringLiteral(" layouts"));
    candidates.append(weight ? *weight + QStringLiteral(" type") : QString());
    return distinctKeywords(candidates, 6);
}

QStringList VorlaInsights::normalizeTags(const QStringList &tags)
{
    const QString joined = trimmed(tags.join(QLatin1Char(',')));
    if (joined.startsWith(QLatin1Char('['))) {
        const QJsonDocument document = QJsonDocument::fromJson(joined.toUtf8());
        const QJsonArray array = document.array();
        const bool allStrings = document.isArray()
            && std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isString(); });
        if (allStrings) {
            QStringList result;
            for (const QJsonValue &element : array) {
                const QString tag = trimmed(element.toString()).toLower();
                if (!tag.isEmpty())
                    result.append(tag);
            }
            return result;
        }
    }
    QStringList result;
    for (const QString &tag : tags) {
        qsizetype start = 0;
        qsizetype end = tag.size();
        const auto strip = [](QChar c) {
            return c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('"') || c == QLatin1Char('\'')
                || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
        };
        while (start < end && strip(tag.at(start)))
            ++start;
        while (end > start && strip(tag.at(end - 1)))
            --end;
        const QString cleaned = tag.mid(start, end - start).toLower();
        if (!cleaned.isEmpty())
            result.append(cleaned);
    }
    return result;
}
