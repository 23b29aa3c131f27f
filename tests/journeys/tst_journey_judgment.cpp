// Judging a chosen design to the end, as a user walks it in the main window: "Judge this
// design" from the design's Edit menu, the four answers with a pin and a follow-up (and a step
// back), the verdict, the completion summary, and the judgment's data settings.

#include "Journey.h"

#include <QColor>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

class TestJudgmentJourney : public QObject
{
    Q_OBJECT

    // Types an answer into the answer field (clicked first unless the caret is in it) and
    // presses Continue.
    static bool answer(Journey &user, const QString &text)
    {
        const auto field = [&user] { return user.item("judgmentAnswerField"); };
        return user.waitUntil([&] { return field() && !field()->property("readOnly").toBool(); },
                              QStringLiteral("the answer field"))
               && (field()->hasActiveFocus() || user.click("judgmentAnswerField")) && user.type(text) && user.waitUntil([&user] { return user.item("judgmentPrimary")->isEnabled(); },
                                                    QStringLiteral("Continue"))
               && user.click("judgmentPrimary");
    }

private Q_SLOTS:
    void judgesAChosenDesignToTheEnd()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("judge")), user.why());
        QCOMPARE(user.addOwnDesigns({"Checkout", "Settings"}).size(), 2);
        QVERIFY2(user.click("rail-myVorla"), user.why());
        QVERIFY2(user.click("allSavesRow"), user.why());
        QVERIFY2(user.waitFor("libraryTile-1"), user.why());
        QVERIFY2(user.click("libraryTile-1"), user.why());
        QVERIFY2(user.waitForText("referenceTitle", "Checkout"), user.why());

        // Edit ▾: its tooltip goes when its menu opens.
        QVERIFY2(user.hover("moreButton"), user.why());
        QVERIFY2(user.waitForText("tooltipText", "More ways to save"), user.why());
        QVERIFY2(user.click("moreButton"), user.why());
        QVERIFY2(user.waitFor("judgeItem"), user.why());
        QVERIFY2(user.waitForGone("tooltipText"), user.why());

        // "Judge this design" judges this design.
        QVERIFY2(user.click("judgeItem"), user.why());
        QVERIFY2(user.waitForText("judgmentDesignName", "Checkout"), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "1 OF 5 \u00B7 INTENT"), user.why());

        // A short first answer with a pin gets a follow-up, answered.
        QVERIFY2(user.waitUntil([&] { return user.item("judgmentCanvasImage")->property("ready").toBool(); }, "the design"),
                 user.why());
        QVERIFY2(user.click("judgmentPointButton"), user.why());
        QVERIFY2(user.click("judgmentCanvasImage"), user.why());
        QVERIFY2(user.waitFor("judgmentDetailChip1"), user.why());
        QVERIFY2(answer(user, "Pay quickly"), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "1 OF 5 \u00B7 FOLLOW-UP"), user.why());
        const QString question = user.text("judgmentFollowupQuestion");
        QVERIFY(!question.isEmpty());
        QVERIFY2(answer(user, "The pay button is the first thing the eye meets"), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "2 OF 5 \u00B7 WHAT WORKS"), user.why());

        // Back to the first answer and on again: the answered question is not asked again.
        QVERIFY2(user.click("judgmentBack"), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "1 OF 5 \u00B7 INTENT"), user.why());
        QVERIFY2(user.click("judgmentPrimary"), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "2 OF 5 \u00B7 WHAT WORKS"), user.why());
        QCOMPARE(user.rows("vorla_interview_turns?select=id&turn_role=eq.followup").size(), 1);

        const QString full = QStringLiteral("the total sits right above the pay button so checking it takes one glance");
        QVERIFY2(answer(user, "What works: " + full), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "3 OF 5 \u00B7 WHAT TO CHANGE"), user.why());
        QVERIFY2(answer(user, "To change: " + full), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "4 OF 5 \u00B7 WHAT TO KEEP"), user.why());
        QVERIFY2(answer(user, "To keep: " + full), user.why());
        QVERIFY2(user.waitForText("judgmentStepLine", "5 OF 5 \u00B7 YOUR VERDICT"), user.why());
        QVERIFY2(user.click("judgmentVerdict_ship_with_tweaks"), user.why());
        QVERIFY2(answer(user, "Calmer header"), user.why());

        // The summary reads as sentences, and a pinned short answer gets no tip to pin it.
        QVERIFY2(user.waitFor("judgmentCompletionSummaryText"), user.why());
        QCOMPARE(user.text("judgmentCompletionSummaryText"),
                 "You judged \u201CCheckout\u201D: Ship with tweaks. You read its purpose as: Pay quickly. Your note: Calmer header.");
        QCOMPARE(user.text("judgmentCompletionCoaching"),
                 "Keep naming the element behind each point: it makes your critique easy to act on.");
        QVERIFY2(user.snapshot("LibraryWindow", "judgment-completed"), user.why());
        QCOMPARE(user.rows("vorla_interviews?select=status&status=eq.completed").size(), 1);

        // The data settings use the kit's switches: on is the accent-filled track.
        QVERIFY2(user.click("judgmentCompletionDone"), user.why());
        QVERIFY2(user.waitFor("judgmentHubSettings"), user.why());
        QVERIFY2(user.click("judgmentHubSettings"), user.why());
        QVERIFY2(user.waitFor("judgmentKeepHistorySwitch/switchTrack"), user.why());
        QCOMPARE(user.item("judgmentKeepHistorySwitch/switchTrack")->property("color").value<QColor>(), QColor(0x45, 0x87, 0xec));
        QVERIFY2(user.snapshot("LibraryWindow", "judgment-settings"), user.why());
        QVERIFY2(user.click("judgmentSettingsCancel"), user.why());
    }
};

QTEST_MAIN(TestJudgmentJourney)
#include "tst_journey_judgment.moc"
