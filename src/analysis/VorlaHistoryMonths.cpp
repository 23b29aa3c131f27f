#include "VorlaHistory.h"

#include "Sample.h"
#include "TextTrim.h"
#include "UuidText.h"

#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Reference = VorlaInsights::Reference;

constexpr qsizetype maxNotes = 2;
constexpr qsizetype maxSwatches = 8;
constexpr qsizetype maxDesigns = 4;
constexpr qint64 minSnapshotRatings = 25;

// Placeholder names that say nothing about the design.
const QRegularExpression &genericNamePattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression p(QStringLiteral(R"(^(untitled|screenshot|image|frame\b|img[_ -]?\d|screen shot|design))"),
                             QRegularExpression::CaseInsensitiveOption
                                 | QRegularExpression::UseUnicodePropertiesOption);
        p.optimize(); // compiled before any thread shares it
        return p;
    }();
    return pattern;
}

// One month's input, in the order it arrived.
struct MonthInput
{
    QList<const Reference *> references;
    QList<const VorlaHistory::VersionRow *> versions;
    QList<const VorlaHistory::Rating *> ratings;
    QList<const VorlaHistory::NoteRow *> notes;
};

using Groups = QMap<QString, MonthInput>;

// The references without duplicates: the first of each design is kept.
QList<Reference> uniqueOf(const QList<const Reference *> &references)
{
    QList<Reference> unique;
    unique.reserve(references.size());
    QSet<QString> met;
    for (const Reference *reference : references) {
        if (reference->evidence) {
            const QString key = VorlaHistory::referenceKey(*reference->evidence);
            if (met.contains(key))
                continue;
            met.insert(key);
        }
        unique.append(*reference);
    }
    return unique;
}

// The groups point into `references` and `rows`, which outlive them.
Groups groupByMonth(const QList<Reference> &references, const VorlaHistory::Rows &rows)
{
    Groups groups;
    for (const Reference &reference : references) {
        if (reference.date.isValid())
            groups[VorlaHistory::monthKey(reference.date)].references.append(&reference);
    }
    for (const VorlaHistory::VersionRow &row : rows.versions)
        groups[VorlaHistory::monthKey(row.generatedAt)].versions.append(&row);
    if (rows.ratings) {
        for (const VorlaHistory::Rating &rating : *rows.ratings)
            groups[VorlaHistory::monthKey(rating.ratedAt)].ratings.append(&rating);
    }
    if (rows.notes) {
        for (const VorlaHistory::NoteRow &note : *rows.notes)
            groups[VorlaHistory::monthKey(note.createdAt)].notes.append(&note);
    }
    return groups;
}

QSet<QString> lowerCased(const QStringList &texts)
{
    QSet<QString> set;
    for (const QString &text : texts)
        set.insert(text.toLower());
    return set;
}

// Builds the months of one assembly; each month's insights are made once.
class MonthAssembler
{
public:
    MonthAssembler(const Groups &groups, const VorlaHistory::Rows &rows)
        : m_groups(groups)
        , m_rows(rows)
    {
        if (rows.ratings)
            m_series = VorlaHistory::spectrumSeries(*rows.ratings, rows.vector);
        else
            m_series = VorlaHistory::spectrumSeries({}, rows.vector);
    }

    VorlaHistory::Month month(const QString &key, const std::optional<QString> &olderKey)
    {
        const MonthInput &input = m_groups.find(key).value();
        const QList<Reference> unique = uniqueReferences(key); // shared copy: the cache may grow
        const QList<const VorlaHistory::Rating *> likes = likesOf(input.ratings);

        VorlaHistory::Month month;
        month.key = key;
        month.label = VorlaHistory::monthLabel(key);
        month.counts = {int(unique.size()), int(input.ratings.size()), int(likes.size()), int(input.notes.size()),
                        int(input.versions.size())};
        month.quiet = month.counts.versions == 0 && month.counts.notes == 0 && month.counts.references < 2
            && month.counts.swipes < 5;
        month.detail = detail(key, olderKey, input, unique, likes);
        return month;
    }

private:
    VorlaHistory::Detail detail(const QString &key, const std::optional<QString> &olderKey, const MonthInput &input,
                                const QList<Reference> &unique, const QList<const VorlaHistory::Rating *> &likes)
    {
        const VorlaInsights current = insights(key); // a copy: the cache may grow below
        VorlaHistory::Detail detail;
        if (olderKey)
            compareTags(current, insights(*olderKey), detail);
        detail.evidence = evidence(unique);
        detail.liked = liked(likes, detail.evidence);
        for (const VorlaSpectrum::AxisDefinition &axis : VorlaSpectrum::axes()) {
            if (const std::optional<VorlaHistory::Move> move = VorlaHistory::move(axis, key, m_series))
                detail.moves.append(*move);
        }
        for (const VorlaHistory::VersionRow *row : input.versions)
            detail.versions.append(VorlaHistory::version(*row, m_rows.learnedFromIDs, m_rows.statements));
        detail.notes = notes(input.notes);
        if (current.analyzed >= 5) {
            for (const VorlaInsights::Swatch &swatch : current.accents + current.neutrals)
                detail.swatches.append(swatch.hex);
            detail.swatches = detail.swatches.first(std::min(detail.swatches.size(), maxSwatches));
        }
        detail.tags = current.tags;
        return detail;
    }

    // The month's references without duplicates, made once per assembly.
    const QList<Reference> &uniqueReferences(const QString &key)
    {
        auto found = m_unique.constFind(key);
        if (found == m_unique.cend())
            found = m_unique.insert(key, uniqueOf(m_groups.find(key)->references));
        return *found;
    }

    // The month's insights, built once per assembly.
    const VorlaInsights &insights(const QString &key)
    {
        auto found = m_insights.constFind(key);
        if (found == m_insights.cend())
            found = m_insights.insert(key, VorlaInsights::build(uniqueReferences(key)));
        return *found;
    }

    static void compareTags(const VorlaInsights &current, const VorlaInsights &older, VorlaHistory::Detail &detail)
    {
        if (current.analyzed < 4 || older.analyzed < 4)
            return;
        const QSet<QString> olderTags = lowerCased(older.tags);
        const QSet<QString> currentTags = lowerCased(current.tags);
        for (const QString &tag : currentTags) {
            if (!olderTags.contains(tag))
                detail.added.insert(tag);
        }
        for (const QString &tag : older.tags) {
            if (!currentTags.contains(tag.toLower()))
                detail.dropped.append(tag);
        }
    }

    static QList<const VorlaHistory::Rating *> likesOf(const QList<const VorlaHistory::Rating *> &ratings)
    {
        QList<const VorlaHistory::Rating *> likes;
        for (const VorlaHistory::Rating *rating : ratings) {
            if (rating->rating > 0)
                likes.append(rating);
        }
        return likes;
    }

    // Favourites first, then the newest; only designs with a screenshot.
    static QList<VorlaEvidence> evidence(const QList<Reference> &unique)
    {
        QList<const Reference *> shown;
        for (const Reference &reference : unique) {
            if (reference.evidence && reference.evidence->screenshotPath)
                shown.append(&reference);
        }
        std::stable_sort(shown.begin(), shown.end(), [](const Reference *a, const Reference *b) {
            if (a->isFavorite != b->isFavorite)
                return a->isFavorite;
            return a->date > b->date;
        });
        QList<VorlaEvidence> designs;
        for (const Reference *reference : shown.first(std::min(shown.size(), maxDesigns)))
            designs.append(*reference->evidence);
        return designs;
    }

    // The strongest likes first, then the newest; one entry per design, none already shown.
    static QList<VorlaEvidence> liked(QList<const VorlaHistory::Rating *> likes, const QList<VorlaEvidence> &shown)
    {
        std::stable_sort(likes.begin(), likes.end(), [](const VorlaHistory::Rating *a, const VorlaHistory::Rating *b) {
            if (a->rating != b->rating)
                return a->rating > b->rating;
            return a->ratedAt > b->ratedAt;
        });
        QSet<QUuid> shownIds;
        for (const VorlaEvidence &design : shown)
            shownIds.insert(design.id);
        QSet<QString> met;
        QList<VorlaEvidence> designs;
        for (const VorlaHistory::Rating *like : std::as_const(likes)) {
            const std::optional<VorlaEvidence> design = VorlaHistory::designEvidence(like->design);
            if (!design || shownIds.contains(design->id))
                continue;
            const QString key = VorlaHistory::referenceKey(*design);
            if (met.contains(key))
                continue;
            met.insert(key);
            designs.append(*design);
            if (designs.size() == maxDesigns)
                break;
        }
        return designs;
    }

    static QList<VorlaHistory::Note> notes(const QList<const VorlaHistory::NoteRow *> &rows)
    {
        QList<VorlaHistory::Note> notes;
        for (const VorlaHistory::NoteRow *row : rows) {
            const QString body = row->body.trimmed();
            if (body.isEmpty())
                continue;
            notes.append({QUuid::createUuid(), body, row->createdAt, VorlaHistory::designEvidence(row->design)});
            if (notes.size() == maxNotes)
                break;
        }
        return notes;
    }

    const Groups &m_groups;
    const VorlaHistory::Rows &m_rows;
    VorlaHistory::SpectrumSeries m_series;
    QHash<QString, QList<Reference>> m_unique;
    QHash<QString, VorlaInsights> m_insights;
};

// A point of the spectrum: the vector's values at a moment.
struct VectorPoint
{
    QDateTime date;
    const QHash<QString, double> *dimensions = nullptr;
};

} // namespace

VorlaHistory::Assembly VorlaHistory::buildMonths(const QList<Reference> &references, const Rows &rows)
{
    const Groups groups = groupByMonth(references, rows);
    if (groups.isEmpty())
        return {};
    MonthAssembler assembler(groups, rows);
    Assembly assembly;
    const QStringList keys = groups.keys(); // oldest first
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const std::optional<QString> older = i > 0 ? std::optional<QString>(keys.at(i - 1)) : std::nullopt;
        assembly.months.append(assembler.month(keys.at(i), older));
    }
    assembly.since = monthLabel(keys.first());
    return assembly;
}

QString VorlaHistory::monthKey(const QDateTime &date)
{
    const QDate day = date.toUTC().date();
    return QString::asprintf("%04d-%02d", day.year(), day.month());
}

QString VorlaHistory::dayKey(const QDateTime &date)
{
    const QDate day = date.toUTC().date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString VorlaHistory::monthLabel(const QString &key)
{
    QList<int> numbers;
    for (const QString &piece : key.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int number = piece.toInt(&isNumber);
        if (isNumber)
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return key;
    const QDate first(numbers.at(0), numbers.at(1), 1);
    if (!first.isValid())
        return key;
    const QLocale locale;
    return locale.standaloneMonthName(first.month()) + QLatin1Char(' ') + locale.toString(first, QStringLiteral("yyyy"));
}

QString VorlaHistory::referenceKey(const VorlaEvidence &evidence)
{
    const QString name = TextTrim::spacesAndTabs(evidence.name).toLower();
    if (!name.isEmpty() && !genericNamePattern().match(name).hasMatch())
        return QStringLiteral("name:") + name;
    return QStringLiteral("id:") + UuidText::upper(evidence.id);
}

QList<VorlaInsights::Reference> VorlaHistory::uniqueReferences(const QList<Reference> &references)
{
    QList<const Reference *> all;
    all.reserve(references.size());
    for (const Reference &reference : references)
        all.append(&reference);
    return uniqueOf(all);
}

std::optional<VorlaEvidence> VorlaHistory::designEvidence(const std::optional<Design> &design)
{
    if (!design || !design->screenshotPath || !design->profiles || !design->profiles->username)
        return std::nullopt;
    return design->evidence();
}

VorlaHistory::SpectrumSeries VorlaHistory::spectrumSeries(const QList<Rating> &ratings, const std::optional<Vector> &vector)
{
    QList<VectorPoint> points;
    for (const Rating &rating : ratings) {
        const std::optional<Snapshot> &snapshot = rating.snapshot;
        if (snapshot && snapshot->dimensions && snapshot->totalRatings.value_or(0) >= minSnapshotRatings)
            points.append({rating.ratedAt, &*snapshot->dimensions});
    }
    if (vector && vector->updatedAt && vector->dimensions)
        points.append({*vector->updatedAt, &*vector->dimensions});
    const auto byDate = [](const VectorPoint &a, const VectorPoint &b) { return a.date < b.date; };
    std::stable_sort(points.begin(), points.end(), byDate);

    // One point a day: the day's last.
    QHash<QString, VectorPoint> lastOfDay;
    for (const VectorPoint &point : std::as_const(points))
        lastOfDay.insert(dayKey(point.date), point);
    QList<VectorPoint> days = lastOfDay.values();
    std::stable_sort(days.begin(), days.end(), byDate);

    SpectrumSeries series;
    for (const VorlaSpectrum::AxisDefinition &axis : VorlaSpectrum::axes()) {
        QList<SeriesPoint> axisPoints;
        for (const VectorPoint &point : std::as_const(days)) {
            const auto value = point.dimensions->constFind(axis.key);
            if (value != point.dimensions->cend())
                axisPoints.append({point.date, monthKey(point.date), *value});
        }
        if (!axisPoints.isEmpty())
            series.insert(axis.key, axisPoints);
    }
    return series;
}

std::optional<VorlaHistory::Move> VorlaHistory::move(const VorlaSpectrum::AxisDefinition &axis, const QString &key,
                                                     const SpectrumSeries &series)
{
    const QList<SeriesPoint> points = series.value(axis.key);
    if (points.size() < 2)
        return std::nullopt;
    const SeriesPoint *lastEarlier = nullptr;
    const SeriesPoint *firstInMonth = nullptr;
    const SeriesPoint *lastInMonth = nullptr;
    for (const SeriesPoint &point : points) {
        if (point.month < key) {
            lastEarlier = &point;
        } else if (point.month == key) {
            if (!firstInMonth)
                firstInMonth = &point;
            lastInMonth = &point;
        }
    }
    if (!lastInMonth)
        return std::nullopt;
    const SeriesPoint *start = lastEarlier ? lastEarlier : firstInMonth;
    const QString from = VorlaSpectrum::verdict(start->value, axis.poles.first, axis.poles.second);
    const QString to = VorlaSpectrum::verdict(lastInMonth->value, axis.poles.first, axis.poles.second);
    if (from == to)
        return std::nullopt;
    return Move{axis.title, from, to};
}

VorlaHistory::Version VorlaHistory::version(const VersionRow &row, const QHash<QUuid, QStringList> &learnedFromIDs,
                                            const QHash<QString, QString> &statements)
{
    Version version;
    version.id = row.id;
    version.generatedAt = row.generatedAt;
    if (row.structured && row.structured->headline)
        version.headline = *row.structured->headline;
    else
        version.headline = VorlaProfileSignals::parseProfileText(row.profileText.value_or(QString())).headline.value_or(QString());
    if (row.structured && row.structured->change) {
        const QString change = row.structured->change->trimmed();
        if (!change.isEmpty())
            version.change = change;
    }
    for (const QString &id : learnedFromIDs.value(row.id)) {
        const auto statement = statements.constFind(id);
        if (statement != statements.cend())
            version.learnedFrom.append(*statement);
    }
    return version;
}
