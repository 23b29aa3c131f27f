// The profile page's insight and history inputs for 5,000 own designs and 1,000 saves: the
// references (design tokens decoded for every design, duplicates dropped, newest first) and
// the insights of the newest 240. The page builds both on the thread pool; this figure says
// why: a frame is 16 ms.
#include "BenchmarkTokens.h"
#include "ProfilePageStore.h"
#include "SavedSample.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <cstdio>

namespace {

const QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

QUuid designID(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QList<Sample> ownDesigns()
{
    QList<Sample> samples;
    for (int i = 0; i < 5000; ++i) {
        Sample sample;
        sample.id = designID(i);
        sample.name = QStringLiteral("Design %1").arg(i);
        sample.screenshotPath = QStringLiteral("u/%1.png").arg(i);
        sample.tokensData = QJsonDocument(benchmarkTokens(i)).toJson(QJsonDocument::Compact);
        sample.tagsRaw = QStringLiteral("minimal, cards, dark-mode");
        sample.createdAt = start.addSecs(qint64(i) * 3600);
        sample.isFavorite = i % 13 == 0;
        samples.append(sample);
    }
    return samples;
}

QList<SavedSample> saves()
{
    QList<SavedSample> list;
    for (int i = 0; i < 1000; ++i) {
        SavedSample save;
        save.saveID = designID(20000 + i);
        save.sampleID = designID(i % 10 == 0 ? i : 10000 + i); // a tenth are own designs too
        save.name = QStringLiteral("Saved %1").arg(i);
        save.tokens = DesignTokens::decode(benchmarkTokens(i)).value_or(DesignTokens());
        save.tags = {QStringLiteral("editorial")};
        save.savedAt = start.addSecs(qint64(i) * 7200);
        list.append(save);
    }
    return list;
}

} // namespace

int main()
{
    const QList<Sample> own = ownDesigns();
    const QList<SavedSample> saved = saves();
    constexpr int rounds = 5;
    qint64 referencesMs = 0;
    qint64 insightsMs = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QList<VorlaInsights::Reference> references
            = ProfilePageStore::insightReferences(own, saved, QStringLiteral("ann"));
        referencesMs += timer.elapsed();
        timer.restart();
        references.resize(std::min<qsizetype>(references.size(), ProfilePageStore::insightsReferenceLimit));
        const VorlaInsights insights = VorlaInsights::build(references);
        insightsMs += timer.elapsed();
        if (insights.analyzed == 0)
            std::printf("no design was analysed\n");
    }
    std::printf("references of 5,000 designs and 1,000 saves: %.1f ms\n", double(referencesMs) / rounds);
    std::printf("insights of the newest 240: %.1f ms\n", double(insightsMs) / rounds);
    std::printf("a frame is 16 ms: %s\n",
                (referencesMs + insightsMs) / rounds > 16 ? "built on the thread pool" : "fits a frame");
    return 0;
}
