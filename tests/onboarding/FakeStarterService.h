#pragma once

#include "FakeOnboardingServices.h"
#include "OnboardingService.h"

#include <QCoroSignal>
#include <QStringList>

namespace OnboardingTest {

// A design named `name` with an id ending in `n` (motion when `motion`).
inline StarterDesign starter(int n, const QString &name, bool motion = false)
{
    StarterDesign design;
    design.item.id = QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
    design.item.name = name;
    design.item.screenshotPath = motion ? QStringLiteral("motion/%1.mp4").arg(n) : QStringLiteral("u/%1.png").arg(n);
    design.item.authorUsername = QStringLiteral("ann");
    return design;
}

// The onboarding's data service answering from a script. Saves and removals are recorded in
// the order they start ("collect Two", "uncollect Two") and wait behind `writeGate`; a failing
// write names its error.
class FakeStarterService : public OnboardingService
{
public:
    FakeStarterService()
        : OnboardingService(nullptr, nullptr, nullptr)
    {
    }

    QCoro::Task<Result<QList<StarterDesign>>> fetchStarterDesigns() override
    {
        ++starterReads;
        return through(&readGate, &designs);
    }
    QCoro::Task<Result<OlderPage>> fetchOlderStarterDesigns(int offset, QDateTime cutoff) override
    {
        olderReads.append({offset, cutoff});
        return through(&readGate, &older);
    }
    QCoro::Task<Result<CollectionState>> fetchCollectionState() override
    {
        ++stateReads;
        return through(&readGate, &state);
    }
    QCoro::Task<std::expected<StarterCollection, SaveError>> collect(StarterDesign design,
                                                                     std::optional<StarterCollection> collection) override
    {
        writes.append(QStringLiteral("collect ") + design.item.name
                      + (collection ? QStringLiteral(" into ") + collection->name : QString()));
        return write(this, collection, collectError);
    }
    QCoro::Task<std::expected<void, SaveError>> uncollect(StarterDesign design, StarterCollection collection) override
    {
        writes.append(QStringLiteral("uncollect ") + design.item.name + QStringLiteral(" from ") + collection.name);
        return remove(this, uncollectError);
    }

    static QCoro::Task<std::expected<StarterCollection, SaveError>> write(FakeStarterService *self,
                                                                          std::optional<StarterCollection> given,
                                                                          std::optional<SaveError> error)
    {
        const bool gone = false;
        QCoro::Task<bool> waiting = through(&self->writeGate, &gone);
        co_await std::move(waiting);
        ++self->finishedWrites;
        if (error)
            co_return std::unexpected(*error);
        const StarterCollection made = given.value_or(self->firstCollection);
        co_return made;
    }
    static QCoro::Task<std::expected<void, SaveError>> remove(FakeStarterService *self, std::optional<SaveError> error)
    {
        const bool gone = false;
        QCoro::Task<bool> waiting = through(&self->writeGate, &gone);
        co_await std::move(waiting);
        ++self->finishedWrites;
        if (error)
            co_return std::unexpected(*error);
        co_return {};
    }

    Result<QList<StarterDesign>> designs = QList<StarterDesign>();
    Result<OlderPage> older = OlderPage();
    Result<CollectionState> state = CollectionState();
    StarterCollection firstCollection{QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000999}")),
                                      QStringLiteral("My first collection")};
    std::optional<SaveError> collectError;
    std::optional<SaveError> uncollectError;
    Gate readGate;
    Gate writeGate;
    int starterReads = 0;
    int stateReads = 0;
    QList<QPair<int, QDateTime>> olderReads;
    QStringList writes;
    int finishedWrites = 0;
};

} // namespace OnboardingTest
