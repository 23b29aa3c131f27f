#include "ProfileGenerationGate.h"
#include "RefreshBaseline.h"

#include <QTest>

namespace {
const QUuid accountA("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
const QUuid accountB("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
const QUuid id1("{00000000-0000-0000-0000-000000000001}");
const QUuid id2("{00000000-0000-0000-0000-000000000002}");
const QUuid id3("{00000000-0000-0000-0000-000000000003}");
} // namespace

class TestGates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gateAdmitsOneRequestAtATime()
    {
        ProfileGenerationGate gate;
        const auto first = gate.begin();
        QVERIFY(first);
        QVERIFY(!gate.begin());
        gate.finish(QUuid::createUuid()); // a foreign id never frees the gate
        QVERIFY(gate.isBusy());
        QVERIFY(!gate.begin());
        gate.finish(*first);
        QVERIFY(!gate.isBusy());
        const auto second = gate.begin();
        QVERIFY(second);
        QVERIFY(*second != *first);
    }

    void finishOnAFreeGateDoesNothing()
    {
        ProfileGenerationGate gate;
        gate.finish(id1);
        QVERIFY(!gate.isBusy());
        QVERIFY(gate.begin());
    }

    void baselineReportsNewIdsOfTheSameAccountOnly_data()
    {
        QTest::addColumn<QUuid>("firstAccount");
        QTest::addColumn<QSet<QUuid>>("firstIDs");
        QTest::addColumn<QUuid>("secondAccount");
        QTest::addColumn<QSet<QUuid>>("secondIDs");
        QTest::addColumn<bool>("firstAnswer");
        QTest::addColumn<bool>("secondAnswer");
        const QSet<QUuid> one{id1}, two{id1, id2}, other{id3};
        QTest::newRow("same set") << accountA << two << accountA << two << false << false;
        QTest::newRow("one added") << accountA << one << accountA << two << false << true;
        QTest::newRow("only removed") << accountA << two << accountA << one << false << false;
        QTest::newRow("replaced") << accountA << one << accountA << other << false << true;
        QTest::newRow("other account, all new") << accountA << one << accountB << other << false << false;
        QTest::newRow("empty then some") << accountA << QSet<QUuid>{} << accountA << one << false << true;
    }
    void baselineReportsNewIdsOfTheSameAccountOnly()
    {
        QFETCH(QUuid, firstAccount);
        QFETCH(QSet<QUuid>, firstIDs);
        QFETCH(QUuid, secondAccount);
        QFETCH(QSet<QUuid>, secondIDs);
        QFETCH(bool, firstAnswer);
        QFETCH(bool, secondAnswer);
        RefreshBaseline<> baseline;
        QCOMPARE(baseline.update(firstAccount, firstIDs), firstAnswer);
        QCOMPARE(baseline.update(secondAccount, secondIDs), secondAnswer);
        QCOMPARE(baseline.accountID, std::optional<QUuid>(secondAccount));
    }

    void removedIdsAreForgotten()
    {
        RefreshBaseline<> baseline;
        baseline.update(accountA, {id1, id2});
        QVERIFY(!baseline.update(accountA, {id1}));
        QVERIFY(baseline.update(accountA, {id1, id2})); // id2 came back: new again
    }

    void resetBaselineStartsOver()
    {
        RefreshBaseline<> baseline;
        baseline.update(accountA, {id1});
        baseline = {};
        QVERIFY(!baseline.update(accountA, {id1, id2, id3}));
    }
};

QTEST_GUILESS_MAIN(TestGates)
#include "tst_gates.moc"
