#pragma once

#include "CancelToken.h"
#include "LibraryFailure.h"
#include "StarterCollection.h"
#include "StarterDesign.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

class BackendClient;
class Clock;
class DiscoverService;
class TableQuery;

// The data side of the onboarding's collect step: the starter designs (the most-saved and the
// newest public designs of other people, de-duplicated, at most two per author, in an order
// fixed per user and UTC day, with popular motion designs mixed in), pages of older public
// designs, the user's first collection ("My first collection") with its items, and collecting
// or uncollecting a design. Keeps nothing between calls; the signed-in user is read at the
// start of each operation. Virtual so that the step can be tested against a stand-in.
class OnboardingService
{
public:
    template<typename T>
    using Result = std::expected<T, LibraryFailure>;

    struct CollectionState
    {
        std::optional<StarterCollection> collection;
        QList<QUuid> savedIDs;              // every item's design, in item order
        QList<StarterDesign> collected;     // the items whose design could be read
        friend bool operator==(const CollectionState &, const CollectionState &) = default;
    };

    struct OlderPage
    {
        QList<StarterDesign> designs;
        bool hasMore = false;
    };

    // Why a save or a removal failed; the description is the sentence the user reads.
    struct SaveError
    {
        enum class Kind { signedOut, collection, save, remove };
        Kind kind = Kind::save;
        // For a failed removal: the design's item was already gone from the collection.
        bool itemRemoved = false;
        QString description() const;
        friend bool operator==(const SaveError &, const SaveError &) = default;
    };

    static constexpr int starterRowLimit = 360;
    static constexpr int starterLength = 72;
    static constexpr int olderPageRows = 72;
    static constexpr auto firstCollectionName = "My first collection";
    static constexpr auto firstCollectionSlug = "my-first-collection";

    OnboardingService(BackendClient *client, DiscoverService *discover, const Clock *clock);
    virtual ~OnboardingService() = default;

    // The application's: the process's backend client, a discover service on the configured
    // web host and the computer's clock. Made on first use on the GUI thread; lives until the
    // application object goes.
    static OnboardingService *application();

    virtual QCoro::Task<Result<QList<StarterDesign>>> fetchStarterDesigns();
    // 72 rows from `offset` of the public designs made at or before `cutoff`, newest first;
    // more when all 72 came.
    virtual QCoro::Task<Result<OlderPage>> fetchOlderStarterDesigns(int offset, QDateTime cutoff);
    // Empty when signed out or without a first collection.
    virtual QCoro::Task<Result<CollectionState>> fetchCollectionState();
    // Saves the design and adds it to the first collection, which is made when none is given;
    // gives the collection that now holds it.
    virtual QCoro::Task<std::expected<StarterCollection, SaveError>> collect(StarterDesign design,
                                                                           std::optional<StarterCollection> collection);
    // Takes the design out of the collection, and drops its save unless another collection of
    // the user's still holds it.
    virtual QCoro::Task<std::expected<void, SaveError>> uncollect(StarterDesign design, StarterCollection collection);

    // The seed of the starter order: the user's id in lower case, ":" and the UTC date.
    static QString seed(const QUuid &user, const QDateTime &now);
    // Fills up to 72 designs from the two seeded lists: every fourth position (index % 4 == 3)
    // tries the newest list first, the others the most-saved one.
    static QList<StarterDesign> mix(const QList<StarterDesign> &mostSaved, const QList<StarterDesign> &newest);
    // Puts a secondary design before every primary one placed at an output index with
    // index % 6 == 1, then the rest of the secondary list; keeps the first `limit`.
    static QList<StarterDesign> interleave(const QList<StarterDesign> &primary, const QList<StarterDesign> &secondary,
                                           int limit);

private:
    std::optional<QUuid> signedInUser() const;
    TableQuery starterQuery(const std::optional<QUuid> &user) const;
    static QCoro::Task<Result<QList<StarterDesign>>> readDesigns(TableQuery query);
    static QCoro::Task<QList<StarterDesign>> motionDesigns(DiscoverService *discover, CancelToken cancel);
    static QCoro::Task<Result<std::optional<StarterCollection>>> findFirstCollection(QPointer<BackendClient> client,
                                                                                    QUuid user);

    QPointer<BackendClient> m_client;
    DiscoverService *m_discover;
    const Clock *m_clock;
};
