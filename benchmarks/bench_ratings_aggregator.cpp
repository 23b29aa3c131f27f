// The ratings aggregator over 5,000 ratings of 5,000 designs: the time to condense the summary,
// the portfolio lines and the rated designs, and a whole summary read served by FakeBackend
// with the longest time the GUI thread's event loop was kept from running meanwhile.
#include "BenchmarkTokens.h"
#include "EventLoopStall.h"
#include "FakeBackendSession.h"
#include "RatingsAggregator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
constexpr int ratingCount = 5'000;
const QStringList categories{"Cards", "Buttons", "Forms", "Navigation", "Charts", "Modals", "Lists", "Icons"};

// Radii from 0 to 16, so that both sharp and rounded corners are counted.
QJsonObject tokens(int i)
{
    QJsonObject document = benchmarkTokens(i);
    document.insert("borderRadius", QString::number(i % 17));
    return document;
}

QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QJsonArray summaryRows()
{
    static const int values[] = {1, 2, -1};
    QJsonArray rows;
    for (int i = 0; i < ratingCount; ++i)
        rows.append(QJsonObject{{"rating", values[i % 3]},
                                {"sample", QJsonObject{{"category_name", categories[i % categories.size()]},
                                                       {"tokens_data", tokens(i)}}}});
    return rows;
}

QJsonArray portfolioRows()
{
    QJsonArray rows;
    for (int i = 0; i < ratingCount; ++i)
        rows.append(QJsonObject{{"title", QString("Item %1").arg(i)}, {"tokens_data", tokens(i)},
                                {"tags", QJsonArray{"web", "dark"}}});
    return rows;
}

QJsonArray detailRows()
{
    QJsonArray rows;
    for (int i = 0; i < ratingCount; ++i)
        rows.append(QJsonObject{{"id", uuid(i)}, {"rating", 1}, {"rated_at", "2026-02-03T04:05:06.789Z"},
                                {"sample", QJsonObject{{"id", uuid(100000 + i)}, {"name", QString("Design %1").arg(i)},
                                                       {"category_name", categories[i % categories.size()]},
                                                       {"screenshot_path", "u/" + uuid(i).toLower() + ".png"},
                                                       {"color_hexes", QJsonArray{"#112233", "#445566"}}}}});
    return rows;
}

// The fastest of five runs of `work`, in milliseconds.
template<typename Work>
double bestOfFive(Work work)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    const QJsonArray ratings = summaryRows();
    const QJsonArray items = portfolioRows();
    const QJsonArray details = detailRows();
    std::optional<RatingsSummary> summary;
    const double summaryMs = bestOfFive([&] { summary = RatingsAggregator::summarize(ratings); });
    const double linesMs = bestOfFive([&] {
        for (const QJsonValue &item : items)
            RatingsAggregator::portfolioLine(item);
    });
    const double ratedMs = bestOfFive([&] {
        RatingsAggregator::ratedSamples(details, QStringLiteral("cards"), QUrl("https://p.example"),
                                        QDateTime::currentDateTimeUtc());
    });
    std::printf("summary of %d ratings:        %.1f ms (target under 100 ms)\n", ratingCount, summaryMs);
    std::printf("  loved: %s\n", qPrintable(summary ? summary->lovedPatterns : QStringLiteral("-")));
    std::printf("portfolio lines of %d items:  %.1f ms\n", ratingCount, linesMs);
    std::printf("rated designs of %d ratings:  %.1f ms\n", ratingCount, ratedMs);

    // A whole read: pages serialised before the clock starts, so the fake server costs little.
    QList<QByteArray> pages;
    for (qint64 first = 0; first <= ratingCount; first += RatingsAggregator::pageSize) {
        QJsonArray page;
        for (qint64 i = first; i < std::min<qint64>(ratingCount, first + RatingsAggregator::pageSize); ++i)
            page.append(ratings.at(i));
        pages.append(QJsonDocument(page).toJson(QJsonDocument::Compact));
    }
    FakeBackendSession::Session session(userId);
    FakeBackend &fake = session.fake;
    fake.setHandler([&](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        ScriptedResponse response;
        response.withHeader("Content-Type", "application/json");
        response.body = pages.value(int(r.query.queryItemValue("offset").toLongLong() / RatingsAggregator::pageSize), "[]");
        return response;
    });
    RatingsAggregator aggregator(*session.client);

    EventLoopStall stall;
    QElapsedTimer wall;
    stall.start();
    wall.start();
    const auto read = QCoro::waitFor(aggregator.fetchSummary());
    stall.stop();
    const qint64 longestStallMs = stall.longestMs();
    std::printf("summary read, %lld pages:      %lld ms, %s\n", qlonglong(fake.requests().size()), qlonglong(wall.elapsed()),
                read && *read ? "complete" : "FAILED");
    std::printf("longest GUI-thread stall during the read: %lld ms\n", qlonglong(longestStallMs));
    return read && *read ? 0 : 1;
}
