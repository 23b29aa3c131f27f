// The hold that owns a flag for one piece of work: set at once, cleared once however the work
// ends, handed on without clearing, harmless when the owner went first.
#include "FlagHold.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

class FlagOwner : public QObject
{
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        Q_EMIT busyChanged(busy);
    }
Q_SIGNALS:
    void busyChanged(bool busy);

private:
    bool m_busy = false;
};

using Busy = FlagHold<FlagOwner, &FlagOwner::setBusy>;

enum class Ending { finished, returnedEarly, thrown, handedOnThenFinished };

// Work that holds the flag and ends the given way; `seenBusy` is what it saw while it ran.
void work(FlagOwner *owner, Ending ending, bool &seenBusy)
{
    Busy busy(owner);
    seenBusy = owner->isBusy();
    if (ending == Ending::returnedEarly)
        return;
    if (ending == Ending::thrown)
        throw std::runtime_error("failed");
    if (ending == Ending::handedOnThenFinished) {
        const Busy taken = std::move(busy);
        seenBusy = seenBusy && owner->isBusy(); // the handover clears nothing
    }
}

} // namespace

class TestFlagHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearsOnceHoweverTheWorkEnds_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("finished") << int(Ending::finished);
        QTest::newRow("returned early") << int(Ending::returnedEarly);
        QTest::newRow("failed with an exception") << int(Ending::thrown);
        QTest::newRow("handed on, then finished") << int(Ending::handedOnThenFinished);
    }
    void clearsOnceHoweverTheWorkEnds()
    {
        QFETCH(int, ending);
        FlagOwner owner;
        QSignalSpy changes(&owner, &FlagOwner::busyChanged);
        bool seenBusy = false;
        try {
            work(&owner, Ending(ending), seenBusy);
        } catch (const std::runtime_error &) {
        }
        QVERIFY(seenBusy);
        QVERIFY(!owner.isBusy());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), true);
        QCOMPARE(changes.at(1).at(0).toBool(), false);
    }

    // The owner went away while the work ran: the hold ends without touching it.
    void ownerGoneFirst()
    {
        auto owner = std::make_unique<FlagOwner>();
        std::optional<Busy> busy(std::in_place, owner.get());
        QVERIFY(owner->isBusy());
        owner.reset();
        busy.reset();
    }

    // No owner: nothing to hold.
    void noOwner()
    {
        const Busy busy(nullptr);
        Q_UNUSED(busy);
    }
};

QTEST_MAIN(TestFlagHold)
#include "tst_flaghold.moc"
