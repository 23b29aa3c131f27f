#include "StarterDesign.h"

#include "UuidText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QRegularExpression &genericNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(untitled|screenshot|screen shot|capture d|img[_ -]?\d|image\s?\d|frame\s?\d|cleanshot|simulator screen|photo\s?\d))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

bool StarterDesign::hasGenericName(const QString &trimmedName)
{
    // Anchored at the start only: the pattern looks at how a name begins.
    return genericNamePattern()
        .match(trimmedName, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

QList<StarterDesign> StarterDesign::deduplicated(const QList<StarterDesign> &designs)
{
    QSet<QString> seen;
    QList<StarterDesign> result;
    for (const StarterDesign &design : designs) {
        const QString name = design.item.name.trimmed();
        QString key;
        if (name.isEmpty())
            key = QStringLiteral("id:") + UuidText::upper(design.item.id);
        else if (hasGenericName(name))
            continue;
        else
            key = QStringLiteral("name:") + name.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(design);
    }
    return result;
}

quint32 StarterDesign::fnv1a(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QList<StarterDesign> StarterDesign::seededOrder(const QList<StarterDesign> &designs, const QString &seed)
{
    struct Keyed
    {
        quint32 hash;
        QString id;
        const StarterDesign *design;
    };
    QList<Keyed> keyed;
    keyed.reserve(designs.size());
    for (const StarterDesign &design : designs) {
        const QString id = UuidText::lower(design.item.id);
        keyed.append({fnv1a(seed + QLatin1Char(':') + id), id, &design});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.hash != b.hash ? a.hash < b.hash : a.id < b.id;
    });
    QList<StarterDesign> ordered;
    ordered.reserve(keyed.size());
    for (const Keyed &entry : keyed)
        ordered.append(*entry.design);
    return ordered;
}

bool StarterDesign::pickNext(const QList<StarterDesign> &list, QSet<QUuid> &taken, QHash<QUuid, int> &authorCounts,
                             QList<StarterDesign> &result)
{
    for (const StarterDesign &design : list) {
        if (taken.contains(design.item.id))
            continue;
        const QUuid author = design.authorID.value_or(design.item.id);
        if (authorCounts.value(author) >= perAuthorCap)
            continue;
        taken.insert(design.item.id);
        authorCounts[author] += 1;
        result.append(design);
        return true;
    }
    return false;
}
