#include "RateStoreRig.h"

#include <functional>

using namespace RateTest;

namespace {

using Setup = std::function<void(Rig &)>;

QString dirText(SwipeDirection d)
{
    return SwipeDirections::text(d);
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestRateStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: Appearing and loading

    void firstAppearanceShowsTheWelcomeWithoutLoading()
    {
        Rig rig;
        rig.appear();
        QCOMPARE(rig.store->content(), RateStore::Content::Welcome);
        QCOMPARE(rig.sampleFetches(), 0);
        rig.store->handleKey(Qt::Key_Right, {});
        QCOMPARE(rig.store->requestedSwipe(), SwipeDirection::NoDirection);
        QVERIFY(!rig.store->showsControlBar());
    }

    void loadStartsASessionAndPrefetches()
    {
        Rig rig;
        rig.openDeck(6);
        QCOMPARE(rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(rig.store->candidateCount(), 6);
        QVERIFY(rig.store->showsControlBar());
        // The top card first (awaited), then the three after it.
        const QList<SwipeCandidate> &c = rig.store->candidates();
        QCOMPARE(rig.imageLoads->size(), 4);
        QVERIFY(rig.imageLoads->contains(*c.at(0).screenshotURL()));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(rig.imageLoads->contains(*c.at(i).screenshotURL()));
        // Decoded to the card's size (offscreen: one pixel per point), as the card asks for it.
        QCOMPARE(rig.store->cardImagePixelSize(), RateStore::cardImageExtent);
        QCOMPARE(*rig.imageLoadSizes, QList<int>(4, rig.store->cardImagePixelSize()));
        QCOMPARE(c.at(0).screenshotURL()->toString(),
                 rig.f.fake.url().toString() + "/storage/v1/object/public/screenshots/" + *c.at(0).screenshotPath);
    }

    void failedLoadShowsItsErrorAndRetries()
    {
        Rig rig;
        rig.failFetches = true;
        rig.defaults.setBool(RateStore::welcomeKey, true);
        rig.appear();
        QCOMPARE(rig.store->content(), RateStore::Content::LoadError);
        QCOMPARE(rig.store->loadError(), QStringLiteral("Couldn’t load designs to rate. Please try again."));
        QCOMPARE(rig.logLines.size(), 1);
        QVERIFY(rig.logLines.first().startsWith("[Rate] load error: "));
        rig.failFetches = false;
        rig.pages = {designs(1, 3)};
        rig.store->loadCandidates();
        QTRY_COMPARE(rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(rig.store->loadError(), QString());
    }

    // A load given up because the account changed while it read is no load error: nothing to
    // show and no "[Rate] load error: " line without a reason.
    void cancelledLoadIsNoError()
    {
        Rig rig;
        rig.holdFetches = true;
        rig.defaults.setBool(RateStore::welcomeKey, true);
        rig.store->appear();
        QTRY_COMPARE(rig.f.fake.heldCount(), 1);
        rig.f.signOut();
        rig.f.fake.answerHeld(ScriptedResponse::json(designs(1, 3)));
        QTRY_VERIFY(!rig.store->isLoading());
        QCOMPARE(rig.store->content(), RateStore::Content::Empty);
        QCOMPARE(rig.store->loadError(), QString());
        QCOMPARE(rig.logLines, QStringList());
    }

    void emptyLoadShowsTheEmptyState()
    {
        Rig rig;
        rig.openDeck(0);
        QCOMPARE(rig.store->content(), RateStore::Content::Empty);
    }

    // MARK: The swipe gate and keys

    void gate_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("open");
        QTest::newRow("ready") << Setup([](Rig &) {}) << true;
        QTest::newRow("introduction welcome showing") << Setup([](Rig &r) {
            r.store->setIntroduction(&r.journeyObject);
        }) << false;
        QTest::newRow("introduction complete") << Setup([](Rig &r) {
            r.journeyObject.setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, 5});
            r.store->setIntroduction(&r.journeyObject);
            r.store->startIntroduction();
        }) << false;
        QTest::newRow("history sheet") << Setup([](Rig &r) { r.store->overlays()->setShowHistory(true); }) << false;
        QTest::newRow("zoom sheet") << Setup([](Rig &r) { r.store->tapCard(); }) << false;
        QTest::newRow("loading") << Setup([](Rig &r) { r.f.holdRequestsTo(samplesPath); r.store->loadCandidates(); }) << false;
        QTest::newRow("undoing") << Setup([](Rig &r) {
            r.swipe();
            r.f.holdRequestsTo(ratingsPath);
            r.store->undoLastVote();
        }) << false;
        QTest::newRow("card flying off") << Setup([](Rig &r) {
            r.store->setReduceMotion(false);
            r.store->requestSwipe(SwipeDirection::Left);
        }) << false;
        QTest::newRow("welcome not seen") << Setup([](Rig &r) { r.defaults.setBool(RateStore::welcomeKey, false); }) << false;
        QTest::newRow("no card left") << Setup([](Rig &r) { r.store->finishSession(); }) << false;
    }

    void gate()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, open);
        Rig rig;
        rig.journeyObject.setUser(QUuid(userA));
        rig.journeyObject.setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, 0});
        rig.openDeck();
        setup(rig);
        QCOMPARE(rig.store->canSwipe(), open);
        const int token = rig.store->latestVoteToken();
        const SwipeDirection requested = rig.store->requestedSwipe();
        rig.store->setReduceMotion(true);
        rig.store->requestSwipe(SwipeDirection::Right);
        QCOMPARE(rig.store->latestVoteToken(), open ? token + 1 : token);
        QCOMPARE(rig.store->requestedSwipe(), requested);
    }

    // Closing a sheet over the deck hands the keys back to the screen; opening one, or
    // closing what is not open, does not.
    void sheetsHandTheKeysBackWhenClosed_data()
    {
        QTest::addColumn<Setup>("open");
        QTest::addColumn<Setup>("close");
        QTest::addColumn<int>("focusRequests");
        QTest::addColumn<QString>("zoomedPath");
        const Setup nothing = [](Rig &) {};
        const Setup openHistory = [](Rig &r) { r.store->overlays()->setShowHistory(true); };
        const Setup closeHistory = [](Rig &r) { r.store->overlays()->setShowHistory(false); };
        const Setup zoom = [](Rig &r) { r.store->tapCard(); };
        const Setup closeZoom = [](Rig &r) { r.store->closeZoom(); };
        const QString shot = QStringLiteral("/storage/v1/object/public/screenshots/shots/1.png");
        QTest::newRow("history closed") << openHistory << closeHistory << 1 << QString();
        QTest::newRow("history opened") << nothing << openHistory << 0 << QString();
        QTest::newRow("history closed when not open") << nothing << closeHistory << 0 << QString();
        QTest::newRow("zoom closed") << zoom << closeZoom << 1 << QString();
        QTest::newRow("zoom opened") << nothing << zoom << 0 << shot;
        QTest::newRow("zoom closed when not open") << nothing << closeZoom << 0 << QString();
    }

    void sheetsHandTheKeysBackWhenClosed()
    {
        QFETCH(Setup, open);
        QFETCH(Setup, close);
        Rig rig;
        rig.openDeck();
        open(rig);
        QSignalSpy focus(rig.store.get(), &RateStore::focusRequested);
        close(rig);
        QTEST(int(focus.size()), "focusRequests");
        QTEST(rig.store->overlays()->zoomImageURL().path(), "zoomedPath");
        QCOMPARE(rig.store->canSwipe(), !rig.store->overlays()->coversDeck());
    }

    void arrowKeys_data()
    {
        QTest::addColumn<bool>("tutorial");
        QTest::addColumn<bool>("introduction");
        QTest::addColumn<bool>("rates");
        QTest::newRow("normal") << false << false << true;
        QTest::newRow("tutorial showing: dismissed and rated") << true << false << true;
        QTest::newRow("introduction welcome: only dismissed") << false << true << false;
    }

    void arrowKeys()
    {
        QFETCH(bool, tutorial);
        QFETCH(bool, introduction);
        QFETCH(bool, rates);
        Rig rig;
        if (introduction) {
            rig.openIntroduction();
            QVERIFY(rig.store->showsIntroWelcome());
        } else {
            rig.openDeck();
        }
        if (tutorial) {
            rig.defaults.setBool(RateStore::tutorialKey, false);
            rig.store->startSwiping();
            QTRY_VERIFY(!rig.store->isLoading());
            rig.f.clock.advance(600);
            QVERIFY(rig.store->overlays()->showTutorial());
        }
        rig.store->setReduceMotion(false);
        QSignalSpy focus(rig.store.get(), &RateStore::focusRequested);
        QVERIFY(rig.store->handleKey(Qt::Key_Left, {}));
        QCOMPARE(rig.store->requestedSwipe(), rates ? SwipeDirection::Left : SwipeDirection::NoDirection);
        QCOMPARE(rig.store->buttons()->flashDirection(), rates ? SwipeDirection::Left : SwipeDirection::NoDirection);
        QVERIFY(!rig.store->overlays()->showTutorial());
        QVERIFY(!rig.store->showsIntroWelcome());
        QCOMPARE(rig.defaults.boolValue(RateStore::tutorialKey), tutorial || introduction);
        QCOMPARE(focus.size(), introduction ? 1 : 0);
        // A second key during the fly-off is ignored.
        if (rates) {
            QVERIFY(rig.store->handleKey(Qt::Key_Right, {}));
            QCOMPARE(rig.store->requestedSwipe(), SwipeDirection::Left);
        }
    }

    void keysOtherThanTheFour()
    {
        Rig rig;
        rig.openDeck();
        QVERIFY(!rig.store->handleKey(Qt::Key_Down, {}));
        QVERIFY(!rig.store->handleKey(Qt::Key_Z, QStringLiteral("Z")));
        QVERIFY(rig.store->handleKey(Qt::Key_Z, QStringLiteral("z")));
        QVERIFY(rig.store->handleKey(Qt::Key_Up, {}));
        QCOMPARE(rig.store->latestVoteToken(), 1);
    }

    void undoKeyBeforeTheSaveReturnedDoesNothing()
    {
        Rig rig;
        rig.openDeck();
        rig.save = Save::held;
        rig.swipe();
        QCOMPARE(rig.store->voteLine()->undoHelp(), QStringLiteral("Saving…"));
        QCOMPARE(rig.store->voteLine()->undoOpacity(), 0.45);
        QVERIFY(!rig.store->voteLine()->undoEnabled());
        QVERIFY(rig.store->handleKey(Qt::Key_Z, QStringLiteral("z")));
        QVERIFY(!rig.store->voteLine()->isUndoing());
        rig.answerHeldSave(0);
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        QCOMPARE(rig.store->voteLine()->undoHelp(), QStringLiteral("Undo this reaction (Z)"));
        QCOMPARE(rig.store->voteLine()->undoOpacity(), 1.0);
        QCOMPARE(rig.f.fake.requestsTo("DELETE", ratingsPath).size(), 0);
    }

    void droppedSwipeClearsTheRequest()
    {
        Rig rig;
        rig.openDeck();
        rig.store->setReduceMotion(false);
        rig.store->requestSwipe(SwipeDirection::Up);
        rig.store->swipeDropped(SwipeDirection::Up);
        QCOMPARE(rig.store->requestedSwipe(), SwipeDirection::NoDirection);
        QVERIFY(rig.store->canSwipe());
    }

    // A call from the page that names no direction (a value name that does not exist reaches
    // C++ as 0) is refused aloud and rates nothing.
    void callsWithoutADirectionAreRefused_data()
    {
        QTest::addColumn<Setup>("call");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<int>("value");
        QTest::newRow("reaction") << Setup([](Rig &r) { r.store->reactionTapped(SwipeDirection::NoDirection); })
                                  << "RateStore.reactionTapped" << 0;
        QTest::newRow("request") << Setup([](Rig &r) { r.store->requestSwipe(SwipeDirection::NoDirection); })
                                 << "RateStore.requestSwipe" << 0;
        QTest::newRow("arrow key") << Setup([](Rig &r) { r.store->handleArrowKey(SwipeDirection::NoDirection); })
                                   << "RateStore.handleArrowKey" << 0;
        QTest::newRow("card flown") << Setup([](Rig &r) { r.store->swipeFromCard(SwipeDirection::NoDirection); })
                                    << "RateStore.swipeFromCard" << 0;
        QTest::newRow("out of range") << Setup([](Rig &r) { r.store->reactionTapped(SwipeDirection(7)); })
                                      << "RateStore.reactionTapped" << 7;
    }
    void callsWithoutADirectionAreRefused()
    {
        QFETCH(Setup, call);
        QFETCH(QString, receiver);
        QFETCH(int, value);
        Rig rig;
        rig.openDeck();
        rig.store->setReduceMotion(false);
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(receiver + QStringLiteral(" needs a swipe direction (Left, Right or Up), got ")
                                        + QString::number(value)));
        call(rig);
        QCOMPARE(rig.store->requestedSwipe(), SwipeDirection::NoDirection);
        QCOMPARE(rig.store->buttons()->flashDirection(), SwipeDirection::NoDirection);
        QCOMPARE(rig.store->currentIndex(), 0);
        QCOMPARE(rig.store->latestVoteToken(), 0);
    }

    // MARK: The swipe handler

    void handler_data()
    {
        QTest::addColumn<SwipeDirection>("direction");
        QTest::addColumn<int>("value");
        QTest::newRow("right") << SwipeDirection::Right << 1;
        QTest::newRow("left") << SwipeDirection::Left << -1;
        QTest::newRow("up") << SwipeDirection::Up << 2;
    }

    void handler()
    {
        QFETCH(SwipeDirection, direction);
        QFETCH(int, value);
        Rig rig;
        rig.openDeck();
        const SwipeCandidate top = rig.store->candidates().first();
        const QUuid session = rig.store->sessionId();
        const QDateTime shownAt = rig.store->cardShownAt();
        rig.f.clock.advance(1500);
        rig.store->setReduceMotion(false);
        rig.store->reactionTapped(direction);
        QCOMPARE(rig.store->requestedSwipe(), direction);
        rig.store->swipeFromCard(direction);
        QCOMPARE(rig.store->requestedSwipe(), SwipeDirection::NoDirection);
        QCOMPARE(rig.store->currentIndex(), 1);
        QCOMPARE(rig.store->sessionRatingCount(), 1);
        QCOMPARE(rig.store->totalRatedCount(), 1);
        QCOMPARE(rig.store->sessionCountText(), QStringLiteral("1 rated this session"));
        QCOMPARE(rig.store->voteLine()->lastVoteDirection(), direction);
        QCOMPARE(rig.store->voteLine()->kind(), RateVoteLine::Kind::Chip);

        const auto rated = rig.events("design_rated");
        QCOMPARE(rated.size(), 1);
        QCOMPARE(rated[0].properties.value("rating_value").toInt(), value);
        QCOMPARE(rated[0].properties.value("source").toString(), QStringLiteral("mac_swipe"));
        QCOMPARE(rated[0].properties.value("direction").toString(), dirText(direction));

        QTRY_COMPARE(rig.postCount(), 1);
        const QJsonObject body = rig.postBody(0);
        QCOMPARE(body.value("sample_id").toString(), top.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(body.value("rating").toInt(), value);
        QCOMPARE(body.value("session_position").toInt(), 1);
        QCOMPARE(body.value("session_id").toString(), session.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(body.value("shown_at").toString(), shownAt.toUTC().toString(Qt::ISODate));
        QCOMPARE(body.value("decision_ms").toInt(), 1500);
        QTRY_COMPARE(rig.f.postCount("didSubmitRating"), 1);
        QVERIFY(rig.store->voteLine()->lastVote()->ratingID);
    }

    void topUpStartsOnTheThirdSwipeOfEightOnce()
    {
        Rig rig;
        rig.openDeck(8);
        QCOMPARE(rig.sampleFetches(), 1);
        rig.swipe();
        rig.swipe();
        QCOMPARE(rig.sampleFetches(), 1);
        rig.holdFetches = true;
        rig.store->requestSwipe(SwipeDirection::Right); // leaves 5
        QTRY_COMPARE(rig.f.fake.heldCount(), 1);
        QCOMPARE(rig.sampleFetches(), 2);
        QVERIFY(rig.store->isFetchingMore());
        rig.store->requestSwipe(SwipeDirection::Left);
        rig.settle();
        QCOMPARE(rig.sampleFetches(), 2);
        // The answer repeats designs 7 and 8 and brings 9 twice: each id is queued once.
        QJsonArray answer = designs(7, 3);
        answer.append(designRow(9));
        rig.f.fake.answerHeld(ScriptedResponse::json(answer));
        QTRY_VERIFY(!rig.store->isFetchingMore());
        QCOMPARE(rig.store->candidateCount(), 9);
        QCOMPARE(rig.candidateIds().last(), uuid(9));
    }

    void failedTopUpIsSilent()
    {
        Rig rig;
        rig.openDeck(4);
        rig.failFetches = true;
        rig.swipe();
        QTRY_VERIFY(!rig.store->isFetchingMore());
        QCOMPARE(rig.store->candidateCount(), 4);
        QVERIFY(!rig.store->voteLine()->hasNotice());
        QCOMPARE(rig.store->content(), RateStore::Content::Deck);
    }

    // MARK: Commit outcomes

    void outcomes_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("requeued");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("already rated") << int(Save::alreadyRated)
                                       << "You already rated that design. Your saved rating is unchanged." << false
                                       << false << QString();
        QTest::newRow("failed") << int(Save::failed) << "That rating didn’t save. The design is back in your queue."
                                << true << true << "XX000";
    }

    void outcomes()
    {
        QFETCH(int, save);
        QFETCH(QString, notice);
        QFETCH(bool, error);
        QFETCH(bool, requeued);
        QFETCH(QString, errorCode);
        Rig rig;
        rig.openDeck(8);
        const QString rated = rig.candidateIds().first();
        rig.save = Save(save);
        rig.swipe();
        QTRY_COMPARE(rig.store->voteLine()->notice(), notice);
        QCOMPARE(rig.store->voteLine()->noticeIsError(), error);
        QCOMPARE(rig.store->voteLine()->kind(), RateVoteLine::Kind::Notice);
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.store->sessionRatingCount(), 0);
        QCOMPARE(rig.store->totalRatedCount(), 0);
        QCOMPARE(rig.store->candidateCount(), requeued ? 9 : 8);
        if (requeued)
            QCOMPARE(rig.candidateIds().last(), rated);
        QCOMPARE(rig.f.postCount("didSubmitRating"), 0);
        const auto failures = rig.events("rating_save_failed");
        QCOMPARE(failures.size(), requeued ? 1 : 0);
        if (requeued) {
            QCOMPARE(failures[0].properties.value("error_code").toString(), errorCode);
            QCOMPARE(failures[0].properties.value("source").toString(), QStringLiteral("mac_swipe"));
        }
        // A new rating clears the notice.
        rig.save = Save::stored;
        rig.swipe();
        QVERIFY(!rig.store->voteLine()->hasNotice());
    }

    void signedOutSaveFailsWithoutARequest()
    {
        Rig rig(false);
        rig.defaults.setBool(RateStore::welcomeKey, true);
        rig.appear(); // signed out: no designs
        QCOMPARE(rig.store->content(), RateStore::Content::Empty);
        // Designs from before the sign-out still on the deck.
        Rig signedIn;
        signedIn.openDeck(3);
        signedIn.f.signOut();
        signedIn.store->requestSwipe(SwipeDirection::Right);
        QTRY_VERIFY(signedIn.store->voteLine()->hasNotice());
        QCOMPARE(signedIn.postCount(), 0);
        const auto failures = signedIn.events("rating_save_failed");
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].properties.value("error_code").toString(), QStringLiteral("not_authenticated"));
        QCOMPARE(signedIn.store->candidateCount(), 4);
    }

    void olderCommitLeavesTheNewerVoteAlone()
    {
        Rig rig;
        rig.openDeck(8);
        rig.save = Save::held;
        rig.swipe(SwipeDirection::Right);
        rig.swipe(SwipeDirection::Left);
        const QString first = rig.candidateIds().at(0);
        QCOMPARE(rig.store->voteLine()->lastVoteToken(), 2);
        rig.answerHeldSave(0, true);
        QTRY_COMPARE(rig.f.postCount("didSubmitRating"), 1);
        QCOMPARE(rig.store->voteLine()->lastVoteToken(), 2);
        QVERIFY(!rig.store->voteLine()->lastVote()->ratingID);
        QCOMPARE(rig.f.clock.pendingSleeps(), 2); // only the two flash resets
        rig.answerHeldSave(1, false);
        QTRY_VERIFY(rig.store->voteLine()->hasNotice());
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.store->sessionRatingCount(), 1);
        QCOMPARE(rig.store->totalRatedCount(), 1);
        QCOMPARE(rig.store->candidateCount(), 9);
        QVERIFY(rig.candidateIds().last() != first);
    }

    void olderFailureAfterANewerSwipe()
    {
        Rig rig;
        rig.openDeck(8);
        rig.save = Save::held;
        rig.swipe();
        rig.swipe();
        const QString first = rig.candidateIds().at(0);
        rig.answerHeldSave(0, false);
        QTRY_COMPARE(rig.store->candidateCount(), 9);
        QCOMPARE(rig.candidateIds().last(), first);
        QCOMPARE(rig.store->voteLine()->lastVoteToken(), 2);
        QCOMPARE(rig.store->sessionRatingCount(), 1);
        rig.answerHeldSave(1, true);
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
    }

    void countsNeverGoBelowZero()
    {
        Rig rig;
        rig.openDeck(3);
        rig.save = Save::held;
        rig.swipe();
        rig.defaults.setInt(RateStore::totalKey, 0);
        rig.pages = {designs(20, 2)};
        rig.store->finishSession();
        QCoro::waitFor(rig.store->refreshCandidatesNow()); // a new session: count 0
        QCOMPARE(rig.store->sessionRatingCount(), 0);
        rig.answerHeldSave(0, false);
        QTRY_VERIFY(rig.store->voteLine()->hasNotice());
        QCOMPARE(rig.store->sessionRatingCount(), 0);
        QCOMPARE(rig.store->totalRatedCount(), 0);
    }

    void fatigueAtExactlyFifty_data()
    {
        QTest::addColumn<int>("ratings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("49") << 49 << false;
        QTest::newRow("50") << 50 << true;
    }

    void fatigueAtExactlyFifty()
    {
        QFETCH(int, ratings);
        QFETCH(bool, shown);
        Rig rig;
        rig.openDeck(20); // a page holds 20 designs; the top-ups bring the rest
        rig.pages = {designs(21, 20), designs(41, 20), designs(61, 20)};
        for (int i = 0; i < ratings; ++i)
            rig.swipe();
        QTRY_COMPARE(rig.f.fake.requestsTo("HEAD", ratingsPath).size(), ratings);
        QCOMPARE(rig.store->overlays()->showFatigue(), shown);
        rig.store->finishSession();
        QCOMPARE(rig.store->content(), RateStore::Content::Empty);
    }

    void milestoneWhenTheStoredCountIsTwenty_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("19") << 19 << false;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("21") << 21 << false;
    }

    void milestoneWhenTheStoredCountIsTwenty()
    {
        QFETCH(int, stored);
        QFETCH(bool, shown);
        Rig rig;
        rig.openDeck();
        rig.storedCount = stored;
        rig.swipe();
        QTRY_COMPARE(rig.f.fake.requestsTo("HEAD", ratingsPath).size(), 1);
        rig.settle();
        QCOMPARE(rig.store->overlays()->showMilestone(), shown);
    }

    // MARK: Undo

    void undoPutsTheDesignBackOnTop()
    {
        Rig rig;
        rig.openIntroduction(2);
        rig.store->startIntroduction();
        const QString top = rig.candidateIds().at(0);
        rig.swipe();
        QCOMPARE(rig.journeyObject.ratingCount(), 3);
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        const int posted = rig.f.postCount("didSubmitRating");
        rig.f.clock.advance(2000);
        QVERIFY(rig.store->handleKey(Qt::Key_Z, QStringLiteral("z")));
        QVERIFY(rig.store->voteLine()->isUndoing());
        QTRY_VERIFY(!rig.store->voteLine()->isUndoing());
        const RecordedRequest removal = rig.f.fake.requestsTo("DELETE", ratingsPath).first();
        QCOMPARE(removal.query.queryItemValue("id"), "eq." + rig.postBody(0).value("id").toString());
        QCOMPARE(rig.store->currentIndex(), 1);
        QCOMPARE(rig.candidateIds().at(1), top);
        QCOMPARE(rig.store->topCandidateID(), top);
        QCOMPARE(rig.store->sessionRatingCount(), 0);
        QCOMPARE(rig.store->totalRatedCount(), 0);
        QCOMPARE(rig.journeyObject.ratingCount(), 2);
        QCOMPARE(rig.store->cardShownAt(), rig.f.clock.now());
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.f.postCount("didSubmitRating"), posted + 1);
        // Only once.
        rig.store->undoLastVote();
        QCOMPARE(rig.f.fake.requestsTo("DELETE", ratingsPath).size(), 1);
    }

    void undoOfTheLastCardAppendsIt()
    {
        Rig rig;
        rig.openDeck(1);
        rig.swipe();
        QCOMPARE(rig.store->content(), RateStore::Content::Empty);
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.store->undoLastVote();
        QTRY_COMPARE(rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(rig.store->candidateCount(), 2);
        QCOMPARE(rig.store->currentIndex(), 1);
    }

    void failedUndoKeepsTheCounts()
    {
        Rig rig;
        rig.openDeck();
        rig.swipe();
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.failDeletes = true;
        rig.store->undoLastVote();
        QTRY_VERIFY(!rig.store->voteLine()->isUndoing());
        QCOMPARE(rig.store->voteLine()->notice(), QStringLiteral("Couldn’t undo this rating. Please try again."));
        QVERIFY(rig.store->voteLine()->noticeIsError());
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.store->sessionRatingCount(), 1);
        QCOMPARE(rig.store->totalRatedCount(), 1);
        QCOMPARE(rig.store->currentIndex(), 1);
    }

    void undoWindowRunsFiveSecondsFromTheSave()
    {
        Rig rig;
        rig.openDeck();
        rig.save = Save::held;
        rig.swipe();
        rig.f.clock.advance(4000); // the save is slow
        QVERIFY(rig.store->voteLine()->hasLastVote());
        rig.answerHeldSave(0);
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.f.clock.advance(4900);
        QVERIFY(rig.store->voteLine()->hasLastVote());
        rig.f.clock.advance(100);
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QVERIFY(rig.store->handleKey(Qt::Key_Z, QStringLiteral("z")));
        QVERIFY(!rig.store->voteLine()->isUndoing());
    }

    void ratingRemovedInTheHistory()
    {
        Rig rig;
        rig.openDeck();
        rig.swipe();
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.store->handleRatingRemoved(QUuid::createUuid().toString());
        QVERIFY(rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.store->totalRatedCount(), 0);
        rig.store->handleRatingRemoved(rig.postBody(0).value("id").toString());
        QVERIFY(!rig.store->voteLine()->hasLastVote());
        QCOMPARE(rig.store->totalRatedCount(), 0);
        QCOMPARE(rig.store->sessionRatingCount(), 1);
        rig.store->undoLastVote();
        QVERIFY(!rig.store->voteLine()->isUndoing());
    }

    // MARK: Judgment nudge

    void nudge_data()
    {
        QTest::addColumn<int>("ratings");
        QTest::addColumn<SwipeDirection>("last");
        QTest::addColumn<double>("shownAgo");
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::addColumn<bool>("introduction");
        QTest::addColumn<bool>("shown");
        const double never = 1e12;
        QTest::newRow("third love") << 3 << SwipeDirection::Right << never << std::optional(true) << false << true;
        QTest::newRow("third dislike") << 3 << SwipeDirection::Left << never << std::optional(true) << false << true;
        QTest::newRow("second rating") << 2 << SwipeDirection::Right << never << std::optional(true) << false << false;
        QTest::newRow("it's OK") << 3 << SwipeDirection::Up << never << std::optional(true) << false << false;
        QTest::newRow("a day ago") << 3 << SwipeDirection::Right << 86400.0 << std::optional(true) << false << true;
        QTest::newRow("less than a day") << 3 << SwipeDirection::Right << 86399.0 << std::optional(true) << false << false;
        QTest::newRow("clock set back") << 3 << SwipeDirection::Right << -10.0 << std::optional(true) << false << false;
        QTest::newRow("switched off") << 3 << SwipeDirection::Right << never << std::optional(false) << false << false;
        QTest::newRow("settings failed") << 3 << SwipeDirection::Right << never << std::optional<bool>() << false << false;
        QTest::newRow("introduction") << 3 << SwipeDirection::Right << never << std::optional(true) << true << false;
    }

    void nudge()
    {
        QFETCH(int, ratings);
        QFETCH(SwipeDirection, last);
        QFETCH(double, shownAgo);
        QFETCH(std::optional<bool>, enabled);
        QFETCH(bool, introduction);
        QFETCH(bool, shown);
        Rig rig;
        rig.judgment = enabled;
        const double now = rig.f.clock.now().toMSecsSinceEpoch() / 1000.0;
        const double stored = shownAgo == 1e12 ? 0 : now - shownAgo;
        rig.defaults.setDouble(RateStore::nudgeShownKey, stored);
        if (introduction) {
            rig.openIntroduction();
            rig.store->startIntroduction();
        } else {
            rig.openDeck();
        }
        for (int i = 1; i < ratings; ++i)
            rig.swipe(SwipeDirection::Right);
        const QString rated = rig.candidateIds().at(ratings - 1);
        rig.swipe(last);
        QCOMPARE(rig.store->nudge()->shown(), shown);
        QCOMPARE(rig.defaults.doubleValue(RateStore::nudgeShownKey), shown ? now : stored);
        QCOMPARE(rig.events("vorla_judgment_nudge_shown").size() > 0, shown);
        if (!shown)
            return;
        const bool loved = last == SwipeDirection::Right;
        QCOMPARE(rig.store->nudge()->title(), loved ? QStringLiteral("Loved it. Want to say why?")
                                                : QStringLiteral("Strong pass. Want to say why?"));
        QCOMPARE(rig.events("vorla_judgment_nudge_shown").last().properties.value("loved").toBool(), loved);
        QCOMPARE(rig.store->nudge()->nudge()->candidateID, QUuid(rated));
    }

    void nudgeHidesAfterNineSecondsAndOpensTheJudgment()
    {
        Rig rig;
        rig.judgment = true;
        rig.openDeck();
        for (int i = 0; i < 3; ++i)
            rig.swipe();
        QVERIFY(rig.store->nudge()->shown());
        rig.f.clock.advance(8999);
        QVERIFY(rig.store->nudge()->shown());
        rig.f.clock.advance(1);
        QVERIFY(!rig.store->nudge()->shown());

        rig.defaults.setDouble(RateStore::nudgeShownKey, 0);
        rig.swipe(SwipeDirection::Left);
        QVERIFY(rig.store->nudge()->shown());
        const QUuid design = rig.store->nudge()->nudge()->candidateID;
        QVariant object;
        QVariantMap info;
        rig.f.notifications.observe(LibraryNotifications::openDesignJudgment, rig.store.get(),
                                    [&](const QVariant &o, const QVariantMap &u) { object = o; info = u; });
        rig.store->openJudgmentFromNudge();
        QVERIFY(!rig.store->nudge()->shown());
        QCOMPARE(object.value<QUuid>(), design);
        QCOMPARE(info, (QVariantMap{{"source", "rate"}}));
        const auto tapped = rig.events("vorla_judgment_nudge_tapped");
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped[0].properties.value("source").toString(), QStringLiteral("rate"));
        QCOMPARE(tapped[0].properties.value("loved").toBool(), false);
    }

    // MARK: Refresh and flash

    void refreshCycle()
    {
        Rig rig;
        rig.openDeck(0);
        rig.pages = {QJsonArray()};
        rig.store->refreshCandidates();
        QTRY_VERIFY(rig.store->showNothingNew());
        QVERIFY(!rig.store->refreshCooldown());
        rig.f.clock.advance(2000);
        QVERIFY(!rig.store->showNothingNew());
        QVERIFY(rig.store->refreshCooldown());
        rig.f.clock.advance(14999);
        QVERIFY(rig.store->refreshCooldown());
        rig.f.clock.advance(1);
        QVERIFY(!rig.store->refreshCooldown());

        rig.pages = {designs(30, 4)};
        const QUuid before = rig.store->sessionId();
        QCoro::waitFor(rig.store->refreshCandidatesNow());
        QCOMPARE(rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(rig.store->candidateCount(), 4);
        QVERIFY(rig.store->sessionId() != before);

        rig.failFetches = true;
        rig.store->finishSession();
        QCoro::waitFor(rig.store->refreshCandidatesNow());
        QCOMPARE(rig.store->content(), RateStore::Content::LoadError);
        QCOMPARE(rig.store->loadError(), QStringLiteral("Couldn’t refresh designs. Please try again."));
        QVERIFY(rig.logLines.last().startsWith("[Rate] refresh error: "));
    }

    void flashClearing_data()
    {
        QTest::addColumn<SwipeDirection>("second");
        QTest::addColumn<SwipeDirection>("after350");
        QTest::addColumn<SwipeDirection>("after500");
        QTest::newRow("same reaction") << SwipeDirection::Right << SwipeDirection::NoDirection
                                       << SwipeDirection::NoDirection;
        QTest::newRow("another reaction") << SwipeDirection::Left << SwipeDirection::Left << SwipeDirection::NoDirection;
    }

    void flashClearing()
    {
        QFETCH(SwipeDirection, second);
        QFETCH(SwipeDirection, after350);
        QFETCH(SwipeDirection, after500);
        Rig rig;
        rig.openDeck();
        rig.store->requestSwipe(SwipeDirection::Right);
        QCOMPARE(rig.store->buttons()->progress(SwipeDirection::Right), 1.0);
        QCOMPARE(rig.store->buttons()->scale(SwipeDirection::Right), 1.0); // reduce motion
        rig.store->setReduceMotion(false);
        QCOMPARE(rig.store->buttons()->scale(SwipeDirection::Right), 0.97);
        QCOMPARE(rig.store->buttons()->scale(SwipeDirection::Left), 1.0);
        rig.store->setReduceMotion(true);
        rig.f.clock.advance(150);
        rig.store->requestSwipe(second);
        rig.f.clock.advance(200); // the first timer ends
        QCOMPARE(rig.store->buttons()->flashDirection(), after350);
        rig.f.clock.advance(150);
        QCOMPARE(rig.store->buttons()->flashDirection(), after500);
    }

    // MARK: Introduction and first run

    void introductionMarksTheFirstRunAsSeenAndLoads()
    {
        Rig rig;
        rig.openIntroduction();
        QVERIFY(rig.defaults.boolValue(RateStore::welcomeKey));
        QVERIFY(rig.defaults.boolValue(RateStore::tutorialKey));
        QCOMPARE(rig.store->content(), RateStore::Content::Deck);
        QVERIFY(rig.store->showsIntroWelcome());
        QVERIFY(!rig.store->showsControlBar());
        QCOMPARE(rig.store->voteLine()->hintText(), QStringLiteral("Drag a card or use the arrow keys."));
        QSignalSpy focus(rig.store.get(), &RateStore::focusRequested);
        rig.store->startIntroduction();
        QVERIFY(!rig.store->showsIntroWelcome());
        QCOMPARE(focus.size(), 1);
    }

    void fifthReactionCompletesTheIntroduction()
    {
        Rig rig;
        rig.openIntroduction(3, 7);
        rig.store->startIntroduction();
        rig.swipe();
        QCOMPARE(rig.store->content(), RateStore::Content::Deck);
        rig.swipe();
        QCOMPARE(rig.journeyObject.ratingCount(), 5);
        QCOMPARE(rig.store->content(), RateStore::Content::Completion);
        QVERIFY(rig.store->isIntroductionComplete());
        QVERIFY(!rig.store->canSwipe());
        QCOMPARE(rig.sampleFetches(), 1); // no top-up once complete
        // A sixth swipe (a card that was already flying) changes nothing.
        rig.store->swipeFromCard(SwipeDirection::Right);
        QCOMPARE(rig.store->currentIndex(), 2);
        QCOMPARE(rig.store->sessionRatingCount(), 2);
        // Its save never shows the session alerts.
        rig.storedCount = 20;
        rig.settle();
        QVERIFY(!rig.store->overlays()->showMilestone());
        QCOMPARE(rig.f.fake.requestsTo("HEAD", ratingsPath).size(), 0);
        // Undoing the fifth reopens the deck.
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.store->undoLastVote();
        QTRY_COMPARE(rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(rig.journeyObject.ratingCount(), 4);
        QVERIFY(rig.store->canSwipe());
    }

    // The view a rating ends the deck with is announced while the top card is up, so that the
    // page can make it ahead; what is announced is what the rating then shows.
    void contentAfterRating_data()
    {
        QTest::addColumn<int>("reactions"); // the introduction's so far; -1: no introduction
        QTest::addColumn<int>("designs");
        QTest::addColumn<int>("rated");
        QTest::addColumn<RateStore::Content>("announced");
        QTest::addColumn<RateStore::Content>("after");
        using C = RateStore::Content;
        QTest::newRow("cards after the top one") << -1 << 3 << 1 << C::Deck << C::Deck;
        QTest::newRow("last card") << -1 << 3 << 2 << C::Empty << C::Empty;
        QTest::newRow("no card left") << -1 << 3 << 3 << C::Empty << C::Empty;
        QTest::newRow("introduction's fourth reaction") << 3 << 7 << 0 << C::Deck << C::Deck;
        QTest::newRow("introduction's fifth reaction") << 3 << 7 << 1 << C::Completion << C::Completion;
        QTest::newRow("introduction's fourth on the last card") << 3 << 1 << 0 << C::Empty << C::Empty;
        QTest::newRow("introduction's fifth on the last card") << 4 << 1 << 0 << C::Completion << C::Completion;
        QTest::newRow("introduction complete") << 5 << 7 << 0 << C::Completion << C::Completion;
    }

    void contentAfterRating()
    {
        QFETCH(int, reactions);
        QFETCH(int, designs);
        QFETCH(int, rated);
        QFETCH(RateStore::Content, announced);
        QFETCH(RateStore::Content, after);
        Rig rig;
        if (reactions < 0) {
            rig.openDeck(designs);
        } else {
            rig.openIntroduction(reactions, designs);
            rig.store->startIntroduction();
        }
        for (int i = 0; i < rated; ++i)
            rig.swipe();
        QCOMPARE(rig.store->contentAfterRating(), announced);
        if (rig.store->canSwipe())
            rig.swipe();
        QCOMPARE(rig.store->content(), after);
    }

    void startSwiping_data()
    {
        QTest::addColumn<bool>("tutorialSeen");
        QTest::newRow("tutorial not seen") << false;
        QTest::newRow("tutorial seen") << true;
    }

    void startSwiping()
    {
        QFETCH(bool, tutorialSeen);
        Rig rig;
        rig.defaults.setBool(RateStore::tutorialKey, tutorialSeen);
        rig.appear();
        QCOMPARE(rig.store->content(), RateStore::Content::Welcome);
        rig.holdFetches = true;
        rig.store->startSwiping();
        QVERIFY(rig.defaults.boolValue(RateStore::welcomeKey));
        QCOMPARE(rig.store->content(), RateStore::Content::Loading);
        rig.f.clock.advance(599);
        QVERIFY(!rig.store->overlays()->showTutorial());
        rig.f.clock.advance(1);
        // Over the loading indicator when the load is still running.
        QCOMPARE(rig.store->overlays()->showTutorial(), !tutorialSeen);
        QTRY_COMPARE(rig.f.fake.heldCount(), 1);
        rig.f.fake.answerHeld(ScriptedResponse::json(designs(1, 5)));
        QTRY_COMPARE(rig.store->content(), RateStore::Content::Deck);
        // A tap on the card while the tutorial shows only closes it.
        rig.store->tapCard();
        QVERIFY(!rig.store->overlays()->showTutorial());
        QVERIFY(rig.defaults.boolValue(RateStore::tutorialKey));
        QCOMPARE(rig.store->overlays()->zoomImageURL().isEmpty(), !tutorialSeen);
    }

    // MARK: Controls

    void buttonProgress_data()
    {
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("right");
        QTest::newRow("50 left") << QPointF(-50, 0) << 0.5 << 0.0 << 0.0;
        QTest::newRow("past the threshold right") << QPointF(140, 0) << 0.0 << 0.0 << 1.0;
        QTest::newRow("40 up, 60 across") << QPointF(60, -40) << 0.0 << 0.0 << 0.6;
        QTest::newRow("40 up, 50 across") << QPointF(-50, -40) << 0.5 << 0.5 << 0.0;
        QTest::newRow("down") << QPointF(0, 30) << 0.0 << 0.0 << 0.0;
    }

    void buttonProgress()
    {
        QFETCH(QPointF, drag);
        QFETCH(double, left);
        QFETCH(double, up);
        QFETCH(double, right);
        Rig rig;
        rig.store->buttons()->setDragOffset(drag);
        QCOMPARE(rig.store->buttons()->progress(SwipeDirection::Left), left);
        QCOMPARE(rig.store->buttons()->progress(SwipeDirection::Up), up);
        QCOMPARE(rig.store->buttons()->progress(SwipeDirection::Right), right);
    }

    void undoStateWhileUndoing()
    {
        Rig rig;
        rig.openDeck();
        rig.swipe();
        QTRY_VERIFY(rig.store->voteLine()->undoEnabled());
        rig.f.holdRequestsTo(ratingsPath);
        rig.store->undoLastVote();
        QVERIFY(rig.store->voteLine()->isUndoing());
        QVERIFY(!rig.store->voteLine()->undoEnabled());
        QCOMPARE(rig.store->voteLine()->undoOpacity(), 1.0);
        QCOMPARE(rig.store->voteLine()->undoHelp(), QStringLiteral("Undo this reaction (Z)"));
        QCOMPARE(rig.store->voteLine()->hintText(), QStringLiteral("Rate the design · Click the image to inspect it"));
    }

    // MARK: The screen goes away

    void commitEndingAfterTheScreenWentStillAppliesWhatOutlivesIt()
    {
        Rig rig;
        rig.openIntroduction(1);
        rig.store->startIntroduction();
        rig.save = Save::held;
        rig.swipe();
        rig.swipe();
        QCOMPARE(rig.journeyObject.ratingCount(), 3);
        QCOMPARE(rig.store->totalRatedCount(), 2);
        rig.store->disappear();
        rig.save = Save::stored;
        rig.pages = {designs(50, 3)};
        rig.appear();
        const QStringList deck = rig.candidateIds();
        rig.answerHeldSave(0, false);
        rig.answerHeldSave(1, true);
        QTRY_COMPARE(rig.f.postCount("didSubmitRating"), 1);
        QTRY_COMPARE(rig.events("rating_save_failed").size(), 1);
        QCOMPARE(rig.journeyObject.ratingCount(), 2);
        QCOMPARE(rig.store->totalRatedCount(), 1);
        QCOMPARE(rig.candidateIds(), deck);
        QCOMPARE(rig.store->sessionRatingCount(), 0);
        QVERIFY(!rig.store->voteLine()->hasNotice());
        QVERIFY(!rig.store->voteLine()->hasLastVote());
    }
};

QTEST_GUILESS_MAIN(TestRateStore)
#include "tst_ratestore.moc"
