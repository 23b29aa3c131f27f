#pragma once

#include "RegenerationFixture.h"

#include "LibraryService.h"
#include "PortfolioService.h"
#include "ProfilePageStore.h"

#include <memory>

namespace ProfilePageTest {

using namespace CaptureTest;

inline const QUrl webHost = QUrl(QStringLiteral("https://vorla.test"));

// A signed-in account ("ann") with its designs and saves loaded, the counts service, scripted
// rating reads, an empty key store, recorded skill exports, and the profile page's store on
// all of them.
struct PageFixture : RegenerationFixture
{
    explicit PageFixture(int ownDesigns = 3, int saves = 2)
        : RegenerationFixture(ownDesigns, saves)
        , portfolio(*client)
        , counts(*client, portfolio)
    {
        ProfilePageStore::Environment environment;
        environment.clock = &clock;
        environment.defaults = &defaults;
        environment.notifications = &notifications;
        environment.webHost = webHost;
        environment.signalSources.fetchSummary = [s = script] { return scriptedSummary(s); };
        environment.signalSources.fetchPortfolioSummaries = [s = script] { return scriptedPortfolio(s); };
        environment.signalSources.fetchRecentFeedback = [s = script](int limit) { return scriptedFeedback(s, limit); };
        environment.signalSources.fetchRatedCategoryCounts = [s = script] { return scriptedCounts(s); };
        environment.skillExport = recordingExport();
        store = std::make_unique<ProfilePageStore>(environment);
        store->setLibraryStore(&library);
        store->setCloudSync(sync.get());
        store->setAuthManager(auth);
        store->setSavedSamplesService(&saved);
        store->setLibraryService(&counts);
    }

    // The library service's counts: own designs, saves, rated designs and portfolio items.
    void setCounts(int yours, int bookmarked, int rated = 0, int portfolioItems = 0)
    {
        QList<Sample> own;
        for (int n = 0; n < yours; ++n)
            own.append(design(500 + n));
        QList<SavedSample> saves(bookmarked);
        counts.setFetchRatedCategoryCounts([rated]() -> QCoro::Task<std::expected<QHash<QString, int>, QString>> {
            co_return QHash<QString, int>{{QStringLiteral("Forms"), rated}};
        });
        QJsonArray items;
        for (int n = 0; n < portfolioItems; ++n)
            items.append(QJsonObject{{"id", UuidText::lower(designID(700 + n))}, {"project_id", UuidText::lower(designID(800))},
                                     {"user_id", AccountTest::userId}, {"title", "Item"}, {"category_name", "Forms"},
                                     {"is_public", false}, {"sort_order", n}, {"created_at", "2025-03-01T10:00:00Z"}});
        fake.on("GET", "/rest/v1/portfolio_projects",
                ScriptedResponse::json(QJsonArray{QJsonObject{{"id", UuidText::lower(designID(800))},
                                                              {"user_id", AccountTest::userId}, {"title", "Shop"},
                                                              {"is_public", false}, {"sort_order", 0},
                                                              {"created_at", "2025-03-01T10:00:00Z"}}}));
        fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(items));
        const auto done = AccountTest::launch(counts.refreshCounts(own, saves));
        settle([&done] { return *done; }, 0);
        fake.takeRequests();
    }

    // Starts an update and lets it end; true when it started.
    bool update()
    {
        const bool started = store->updateProfile();
        settle([this] { return !sync->isGeneratingProfile(); }, 0);
        return started;
    }

    PortfolioService portfolio;
    LibraryService counts;
    std::unique_ptr<ProfilePageStore> store;
};

} // namespace ProfilePageTest
