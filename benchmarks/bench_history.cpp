// The profile history's month assembly over three years of activity: 2,000 designs with
// tokens and tags, 5,000 ratings (a quarter with a preference snapshot), 1,000 notes and 40
// profile versions. The loader runs this on the thread pool; the figure is for one core.
// Target: under 100 ms.
#include "BenchmarkTokens.h"
#include "VorlaHistory.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

const QDateTime start = QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
constexpr qint64 threeYears = 3 * 365 * 24 * 3600;

QDateTime randomDate(QRandomGenerator &random)
{
    return start.addSecs(qint64(random.bounded(quint32(threeYears))));
}

QUuid uuid(QRandomGenerator &random)
{
    return QUuid(random.generate(), quint16(random.generate()), quint16(random.generate()), 0x80, 0, 0, 0, 0, 0,
                 uchar(random.generate()), uchar(random.generate()));
}

VorlaHistory::Design design(QRandomGenerator &random, int i)
{
    VorlaHistory::Design d;
    d.id = uuid(random);
    d.name = i % 5 ? std::optional<QString>(QStringLiteral("Rated %1").arg(i)) : std::nullopt;
    d.screenshotPath = QStringLiteral("u/%1.png").arg(i);
    d.profiles = VorlaHistory::Owner{QStringLiteral("owner%1").arg(i % 97)};
    return d;
}

QList<VorlaInsights::Reference> references(QRandomGenerator &random)
{
    const QStringList tags{"minimal", "dark-mode", "pricing", "dashboard", "cards", "editorial", "playful"};
    QList<VorlaInsights::Reference> list;
    for (int i = 0; i < 2000; ++i) {
        VorlaInsights::Reference r;
        r.tokens = DesignTokens::decode(benchmarkTokens(i)).value_or(DesignTokens());
        r.tags = {tags.at(i % tags.size()), tags.at((i * 3) % tags.size())};
        r.evidence = VorlaEvidence{uuid(random), i % 9 ? QStringLiteral("Design %1").arg(i) : QStringLiteral("Untitled"),
                                   QStringLiteral("u/%1.png").arg(i), std::nullopt};
        r.isFavorite = i % 11 == 0;
        r.date = randomDate(random);
        list.append(r);
    }
    return list;
}

VorlaHistory::Rows rows(QRandomGenerator &random)
{
    VorlaHistory::Rows rows;
    for (int i = 0; i < 40; ++i) {
        VorlaHistory::VersionRow v;
        v.id = uuid(random);
        v.generatedAt = start.addSecs(threeYears - qint64(i) * (threeYears / 40));
        v.profileText = QStringLiteral("The user gravitates toward calm palettes. They prefer generous spacing.");
        v.feedbackIds = QStringList{QStringLiteral("fb-%1").arg(i)};
        rows.learnedFromIDs.insert(v.id, *v.feedbackIds);
        rows.statements.insert(QStringLiteral("fb-%1").arg(i), QStringLiteral("Statement %1").arg(i));
        rows.versions.append(v);
    }
    QList<VorlaHistory::Rating> ratings;
    for (int i = 0; i < 5000; ++i) {
        VorlaHistory::Rating r;
        r.ratedAt = randomDate(random);
        r.rating = qint64(random.bounded(5)) - 2;
        r.design = design(random, i);
        if (i % 4 == 0) {
            QHash<QString, double> dimensions;
            for (const VorlaSpectrum::AxisDefinition &axis : VorlaSpectrum::axes())
                dimensions.insert(axis.key, random.bounded(2.0) - 1.0);
            r.snapshot = VorlaHistory::Snapshot{dimensions, 30 + i};
        }
        ratings.append(r);
    }
    std::sort(ratings.begin(), ratings.end(), [](const auto &a, const auto &b) { return a.ratedAt > b.ratedAt; });
    rows.ratings = ratings;
    QList<VorlaHistory::NoteRow> notes;
    for (int i = 0; i < 1000; ++i)
        notes.append({randomDate(random), QStringLiteral("Note %1").arg(i), design(random, i)});
    std::sort(notes.begin(), notes.end(), [](const auto &a, const auto &b) { return a.createdAt > b.createdAt; });
    rows.notes = notes;
    rows.vector = VorlaHistory::Vector{QHash<QString, double>{{"warm_cool", 0.3}}, start.addSecs(threeYears)};
    return rows;
}

} // namespace

int main()
{
    QRandomGenerator random(20240501);
    const QList<VorlaInsights::Reference> refs = references(random);
    const VorlaHistory::Rows input = rows(random);

    double best = 1e9;
    qsizetype months = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const VorlaHistory::Assembly assembly = VorlaHistory::buildMonths(refs, input);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        months = assembly.months.size();
    }
    std::printf("history assembly: %lld months from 2,000 designs, 5,000 ratings, 1,000 notes, 40 versions: "
                "%.1f ms (best of 5; target < 100 ms)\n",
                static_cast<long long>(months), best);
    return 0;
}
