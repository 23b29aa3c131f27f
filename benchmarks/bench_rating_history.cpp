// The rating history with 5,000 ratings: each keystroke of a search and each filter change
// recomputes the visible rows on the GUI thread. Target: every step under 16 ms.
#include "FakeBackendSession.h"
#include "NotificationCenter.h"
#include "RatingHistoryModel.h"
#include "RatingService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int ratingCount = 5000;

QJsonArray ratingRows(int offset, int limit)
{
    static const QStringList words{"Checkout", "Café", "Pricing", "Dashboard", "Settings", "Landing", "Onboarding",
                                   "Profile", "Résumé", "Inbox"};
    QJsonArray page;
    for (int i = offset; i < std::min(ratingCount, offset + limit); ++i) {
        const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString design = QStringLiteral("00000000-0000-4000-9000-%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString name = words.at(i % words.size()) + QStringLiteral(" screen %1 ").arg(i) + words.at(i % 7);
        page.append(QJsonObject{{"id", id},
                                {"rating", QJsonArray{1, 2, -1}.at(i % 3)},
                                {"rated_at", "2026-03-05T10:00:00Z"},
                                {"sample", QJsonObject{{"id", design}, {"name", name},
                                                       {"category_name", words.at((i / 3) % words.size())},
                                                       {"screenshot_path", QStringLiteral("u/%1.png").arg(i)},
                                                       {"color_hexes", QJsonArray{"#112233"}}}}});
    }
    return page;
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeBackendSession::Session session(QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A"));
    session.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        if (r.path.endsWith(QStringLiteral("/design_ratings")))
            return ScriptedResponse::json(ratingRows(r.query.queryItemValue("offset").toInt(),
                                                     r.query.queryItemValue("limit").toInt()));
        return ScriptedResponse::json(QJsonArray{});
    });
    NotificationCenter notifications;
    RatingService ratings(*session.client);
    RatingHistoryModel model({session.client.get(), &notifications, &ratings});
    const double loadMs = timed([&] { QCoro::waitFor(model.loadNow()); });
    std::printf("loaded %d ratings (network included): %.1f ms\n", int(model.samples().size()), loadMs);

    double worst = 0;
    QString typed;
    for (const QChar c : QStringLiteral("cafe scre")) {
        typed.append(c);
        const double ms = timed([&] { model.setQuery(typed); });
        worst = std::max(worst, ms);
        std::printf("query \"%s\": %d rows, %.2f ms\n", qPrintable(typed), model.count(), ms);
    }
    for (int filter : {1, 2, -1, 0}) {
        const double ms = timed([&] { model.setFilter(filter); });
        worst = std::max(worst, ms);
        std::printf("filter %d: %d rows, %.2f ms\n", filter, model.count(), ms);
    }
    const double clear = timed([&] { model.setQuery(QString()); });
    worst = std::max(worst, clear);
    std::printf("query cleared: %d rows, %.2f ms\nworst step: %.2f ms (target 16 ms)\n", model.count(), clear, worst);
    return worst < 16 ? 0 : 1;
}
