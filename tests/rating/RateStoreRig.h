#pragma once

#include "BackendRoundTrip.h"
#include "Analytics.h"
#include "FirstSessionJourney.h"
#include "LibraryNotifications.h"
#include "RateStore.h"
#include "RatingService.h"
#include "RatingTestFixture.h"
#include "RecordingAnalyticsClient.h"
#include "UserDefaults.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

// A rate store on a fake backend that plays the rating tables: designs to rate (one page
// per fetch, the last one standing), saves that are stored, already rated, failed or held,
// removals and the rating count.
namespace RateTest {

using namespace RatingTest;

enum class Save { stored, alreadyRated, failed, held };

inline QJsonObject designRow(int n, bool withScreenshot = true)
{
    QJsonObject row{{"id", uuid(n)}, {"user_id", userB}, {"name", QStringLiteral("Design %1").arg(n)},
                    {"profiles", QJsonObject{{"display_name", "Bea"}, {"username", "bea"}}}};
    if (withScreenshot)
        row.insert("screenshot_path", QStringLiteral("shots/%1.png").arg(n));
    return row;
}

inline QJsonArray designs(int first, int count)
{
    QJsonArray out;
    for (int n = first; n < first + count; ++n)
        out.append(designRow(n));
    return out;
}

// The stored row for a posted rating: its own id, or another one (the user's earlier rating).
inline QJsonObject receiptFor(const QJsonObject &body, bool sameId = true)
{
    return {{"id", sameId ? body.value("id").toString() : uuid(777777)},
            {"user_id", body.value("user_id")},
            {"sample_id", body.value("sample_id")},
            {"rating", body.value("rating")}};
}

inline QCoro::Task<> recordImageLoad(QUrl url, int maxPixelSize, std::shared_ptr<QList<QUrl>> loads,
                                    std::shared_ptr<QList<int>> sizes)
{
    loads->append(url);
    sizes->append(maxPixelSize);
    co_return;
}

inline QCoro::Task<std::optional<bool>> answer(std::optional<bool> enabled)
{
    co_return enabled;
}

struct Rig
{
    explicit Rig(bool signedIn = true)
        : f(signedIn)
        , random(7)
        , ratings(*f.client, &random)
        , defaults(home.filePath("defaults.ini"))
        , analytics(std::make_shared<RecordingAnalyticsClient>())
        , journeyObject(&defaults)
    {
        Analytics::setClient(analytics);
        serve();
        RateStore::Services services;
        services.ratings = &ratings;
        services.clock = &f.clock;
        services.defaults = &defaults;
        services.notifications = &f.notifications;
        services.judgmentEnabled = [this] { return answer(judgment); };
        services.loadImage = [loads = imageLoads, sizes = imageLoadSizes](QUrl url, int maxPixelSize) {
            return recordImageLoad(url, maxPixelSize, loads, sizes);
        };
        services.log = [this](const QString &line) { logLines.append(line); };
        store = std::make_unique<RateStore>(services);
        store->setReduceMotion(true);
    }
    ~Rig() { Analytics::setClient(nullptr); }

    // Welcome seen; the deck loaded with `count` designs.
    void openDeck(int count = 8)
    {
        defaults.setBool(RateStore::welcomeKey, true);
        pages = {designs(1, count)};
        appear();
    }

    void appear()
    {
        store->appear();
        QTRY_VERIFY(!store->isLoading());
    }

    // Runs the page as the introduction of a journey at its rating stage with `count` reactions.
    void openIntroduction(int count = 0, int designCount = 8)
    {
        journeyObject.setUser(QUuid(userA));
        journeyObject.setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, count});
        store->setIntroduction(&journeyObject);
        pages = {designs(1, designCount)};
        appear();
    }

    // Rates the top card and waits until its save has returned (unless saves are held).
    void swipe(SwipeDirection direction = SwipeDirection::Right)
    {
        const int posts = postCount();
        const int submitted = f.postCount(LibraryNotifications::didSubmitRating);
        store->requestSwipe(direction);
        QTRY_COMPARE(postCount(), posts + 1);
        if (save != Save::held)
            QTRY_VERIFY(f.postCount(LibraryNotifications::didSubmitRating) > submitted || store->voteLine()->hasNotice());
    }

    // Lets answers already on their way arrive.
    void settle()
    {
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
    }

    int postCount() const { return int(f.fake.requestsTo("POST", ratingsPath).size()); }
    int sampleFetches() const { return int(f.fake.requestsTo("GET", samplesPath).size()); }
    QJsonObject postBody(int index) const { return f.fake.requestsTo("POST", ratingsPath).at(index).json().toObject(); }

    QList<RecordingAnalyticsClient::Capture> events(const QString &name) const
    {
        QList<RecordingAnalyticsClient::Capture> out;
        for (const auto &c : analytics->captures()) {
            if (c.event == name)
                out.append(c);
        }
        return out;
    }

    QStringList candidateIds() const
    {
        QStringList ids;
        for (const SwipeCandidate &c : store->candidates())
            ids.append(c.id.toString(QUuid::WithoutBraces).toUpper());
        return ids;
    }

    void serve()
    {
        f.fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path.startsWith("/storage/v1/object/") && !png.isEmpty()) {
                ScriptedResponse image = ScriptedResponse::empty(200);
                image.body = png;
                return image.withHeader("Content-Type", "image/png");
            }
            if (r.path == samplesPath && r.method == "GET") {
                if (holdFetches)
                    return std::nullopt;
                if (failFetches)
                    return ScriptedResponse::error(500, "XX000", "designs unavailable");
                const QJsonArray page = pages.isEmpty() ? QJsonArray() : pages.first();
                if (pages.size() > 1)
                    pages.removeFirst();
                return ScriptedResponse::json(page);
            }
            if (r.path != ratingsPath)
                return ScriptedResponse::error(404, "PGRST", "no route");
            if (r.method == "HEAD")
                return ScriptedResponse::empty(200).withHeader("Content-Range", "*/" + QByteArray::number(storedCount));
            if (r.method == "DELETE")
                return failDeletes ? ScriptedResponse::error(500, "XX000", "delete failed") : ScriptedResponse::json(QJsonArray());
            if (r.method == "GET" && r.query.hasQueryItem("sample_id")) // the read-back after a failed insert
                return ScriptedResponse::json(save == Save::alreadyRated ? QJsonArray{receiptFor(lastPost, false)} : QJsonArray());
            if (r.method == "GET")
                return ScriptedResponse::json(QJsonArray());
            lastPost = r.json().toObject();
            switch (save) {
            case Save::stored:
                return ScriptedResponse::json(receiptFor(lastPost), 201);
            case Save::alreadyRated:
                return ScriptedResponse::error(409, "23505", "duplicate key");
            case Save::failed:
                return ScriptedResponse::error(500, "XX000", "insert failed");
            case Save::held:
                return std::nullopt;
            }
            return std::nullopt;
        });
    }

    // Answers the oldest held save as stored, or with an error.
    void answerHeldSave(int postIndex, bool stored = true)
    {
        const QJsonObject body = postBody(postIndex);
        f.fake.answerHeld(stored ? ScriptedResponse::json(receiptFor(body), 201)
                                 : ScriptedResponse::error(500, "XX000", "insert failed"));
    }

    Fixture f;
    QRandomGenerator random;
    RatingService ratings;
    QTemporaryDir home;
    UserDefaults defaults;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    FirstSessionJourney journeyObject;
    std::shared_ptr<QList<QUrl>> imageLoads = std::make_shared<QList<QUrl>>();
    std::shared_ptr<QList<int>> imageLoadSizes = std::make_shared<QList<int>>();
    QStringList logLines;
    std::optional<bool> judgment = false;
    QList<QJsonArray> pages{QJsonArray()};
    Save save = Save::stored;
    bool failFetches = false;
    bool holdFetches = false;
    bool failDeletes = false;
    int storedCount = 5;
    QJsonObject lastPost;
    QByteArray png; // served for every storage download when set
    std::unique_ptr<RateStore> store;
};

} // namespace RateTest
