#include "BackendRoundTrip.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "RateStoreRig.h"
#include "StorageImageLoader.h"
#include "SwipeCardController.h"

#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace RateTest;

namespace {

// A made-up design: a dark header, a card and an orange button.
QByteArray designPng()
{
    QImage image(960, 600, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter p(&image);
    p.fillRect(0, 0, 960, 80, QColor(0x1f, 0x2a, 0x44));
    p.fillRect(90, 150, 780, 320, QColor(0xff, 0xff, 0xff));
    p.fillRect(130, 380, 220, 56, QColor(0xe8, 0x6a, 0x33));
    p.end();
    return TestImages::png(image);
}

// The rate page on a rig's store, its images served by the rig's fake backend.
struct Page
{
    Page()
    {
        rig.png = designPng();
        StorageImageLoader::Environment environment;
        environment.backend = [this] { return rig.f.client.get(); };
        environment.currentUserId = [] { return userA.toLower(); };
        StorageImageLoader::shared().setEnvironment(environment);
    }
    ~Page() { StorageImageLoader::shared().setEnvironment({}); }

    bool load(QObject *introduction = nullptr)
    {
        return snapshot.load("Vorla.Rating", "RateView",
                             {{"store", QVariant::fromValue(rig.store.get())},
                              {"introduction", QVariant::fromValue(introduction)}},
                             {1000, 760});
    }

    int imagePhase() const
    {
        QQuickItem *image = snapshot.item(QStringLiteral("swipeCardImage"));
        return image ? image->property("phase").toInt() : -1;
    }

    // The card's screenshot has loaded and its rounded picture has been drawn.
    void waitForCardImage()
    {
        QTRY_COMPARE(imagePhase(), 1);
        snapshot.window()->grabWindow(); // a frame: the picture is laid out, and rounded at once or on the pool
        QTRY_VERIFY(!snapshot.item(QStringLiteral("swipeCardImage"))->property("renderingInBackground").toBool());
    }

    void key(Qt::Key key, const QString &text = {})
    {
        QTest::keyClick(snapshot.window(), key, Qt::NoModifier);
        Q_UNUSED(text);
    }

    Rig rig;
    PageSnapshot snapshot{QStringLiteral("rating")};
};

QString designOf(const QQuickItem *card)
{
    return card ? card->property("designName").toString() : QString();
}

QRectF sceneRect(const QQuickItem *item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// Open, or still on screen while it closes.
bool opened(const Page &page, const char *alert)
{
    const QObject *popup = page.snapshot.root()->findChild<QObject *>(QLatin1String(alert));
    return popup && (popup->property("opened").toBool() || popup->property("visible").toBool());
}

#define LOAD(page, ...) QVERIFY2((page).load(__VA_ARGS__), qPrintable((page).snapshot.failure()))
#define WRITE(page, state) QVERIFY2((page).snapshot.write("RateView", state), qPrintable((page).snapshot.failure()))

} // namespace

class TestRateView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void welcomeTutorialAndLoading()
    {
        Page page;
        LOAD(page);
        QTRY_VERIFY(page.snapshot.item("startSwipingButton"));
        WRITE(page, "welcome");
        QCOMPARE(page.rig.sampleFetches(), 0);

        page.rig.holdFetches = true;
        QMetaObject::invokeMethod(page.snapshot.item("startSwipingButton"), "clicked");
        QTRY_VERIFY(page.snapshot.item("rateLoading"));
        WRITE(page, "loading");
        page.rig.f.clock.advance(600);
        QVERIFY(page.snapshot.item("tutorialOverlay")->isVisible());
        WRITE(page, "tutorial");
        // Return presses "Got it".
        page.key(Qt::Key_Return);
        QVERIFY(!page.rig.store->overlays()->showTutorial());
        QVERIFY(page.rig.defaults.boolValue(RateStore::tutorialKey));
    }

    void loadError()
    {
        Page page;
        page.rig.defaults.setBool(RateStore::welcomeKey, true);
        page.rig.failFetches = true;
        LOAD(page);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::LoadError);
        WRITE(page, "load-error");
    }

    void deckRatesByKeyButtonAndDrag()
    {
        Page page;
        page.rig.judgment = true;
        page.rig.defaults.setBool(RateStore::welcomeKey, true);
        page.rig.defaults.setBool(RateStore::tutorialKey, true);
        page.rig.pages = {designs(1, 8)};
        LOAD(page);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Deck);
        QTRY_VERIFY(page.snapshot.item("topCard"));
        page.waitForCardImage();
        // The card shows the copy the store's look-ahead prepared, not the full-size screenshot.
        QCOMPARE(page.snapshot.item("swipeCardImage")->property("maxPixelSize").toInt(),
                 page.rig.store->cardImagePixelSize());
        QCOMPARE(page.snapshot.item("instructionText")->property("text").toString(),
                 QStringLiteral("Rate the design · Click the image to inspect it"));
        WRITE(page, "deck");

        // A key (the page has focus), a button and a drag each rate the top card.
        page.key(Qt::Key_Right);
        QTRY_COMPARE(page.rig.postCount(), 1);
        QMetaObject::invokeMethod(page.snapshot.item("dislikeButton"), "clicked");
        QTRY_COMPARE(page.rig.postCount(), 2);
        QTRY_VERIFY(page.snapshot.item("topCard"));
        auto *controller = page.snapshot.item("topCard")->property("controller").value<SwipeCardController *>();
        QVERIFY(controller);
        controller->dragChanged({160, 0});
        controller->dragEnded({160, 0});
        QTRY_COMPARE(page.rig.postCount(), 3);
        QCOMPARE(page.rig.postBody(0).value("rating").toInt(), 1);
        QCOMPARE(page.rig.postBody(1).value("rating").toInt(), -1);
        QCOMPARE(page.rig.postBody(2).value("rating").toInt(), 1);
        QTRY_VERIFY(page.rig.store->nudge()->shown());
        QTRY_VERIFY(page.rig.store->voteLine()->undoEnabled());
        QCOMPARE(page.snapshot.item("sessionCount")->property("text").toString(), QStringLiteral("3 rated this session"));
        // The line under the deck shows the last vote's chip in place of the hint.
        QVERIFY(page.snapshot.item("lastVoteChip")->isVisible());
        QVERIFY(!page.snapshot.item("instructionText")->isVisible());
        page.rig.f.clock.advance(400); // the last button flash ends
        page.waitForCardImage();
        WRITE(page, "deck-chip-nudge");
        // On a short page the card gives way: the nudge, the chip and the reaction buttons stay
        // clear of "History" under them.
        auto *view = qobject_cast<QQuickItem *>(page.snapshot.root());
        page.snapshot.window()->resize(1000, 560);
        view->setHeight(560);
        WRITE(page, "deck-chip-nudge-short");
        QQuickItem *reactions = page.snapshot.item("reactionRow");
        const QRectF controlBar = sceneRect(page.snapshot.item("controlBar"));
        QVERIFY2(sceneRect(reactions).bottom() <= controlBar.top(),
                 qPrintable(QStringLiteral("%1 > %2").arg(sceneRect(reactions).bottom()).arg(controlBar.top())));
        QVERIFY(sceneRect(page.snapshot.item("cardSlot")).bottom() <= sceneRect(page.snapshot.item("judgmentNudge")).top());
        page.snapshot.window()->resize(1000, 760);
        view->setHeight(760);

        // "z" undoes; Shift+Z does not.
        QTest::sendKeyEvent(QTest::Click, page.snapshot.window(), Qt::Key_Z, QStringLiteral("Z"), Qt::ShiftModifier);
        QVERIFY(!page.rig.store->voteLine()->isUndoing());
        page.key(Qt::Key_Z);
        QTRY_COMPARE(page.rig.f.fake.requestsTo("DELETE", ratingsPath).size(), 1);
        QTRY_COMPARE(page.rig.store->sessionRatingCount(), 2);

        page.rig.save = Save::failed;
        page.key(Qt::Key_Up);
        QTRY_VERIFY(page.rig.store->voteLine()->noticeIsError());
        QVERIFY(page.snapshot.item("instructionText")->isVisible());
        QVERIFY(!page.snapshot.item("lastVoteChip")->isVisible());
        QCOMPARE(page.snapshot.item("instructionText")->property("text").toString(),
                 page.rig.store->voteLine()->notice());
        QCOMPARE(page.snapshot.item("instructionText")->property("color").value<QColor>(), QColor("#ff8a80"));
        WRITE(page, "deck-error-notice");
    }

    // Each reaction button rates its own way: the card flies that way, the saved rating and the
    // analytics event say so, and the button lights up.
    void reactionButtonsRateTheirWay_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<SwipeDirection>("direction");
        QTest::addColumn<int>("rating");
        QTest::addColumn<QString>("word");
        QTest::newRow("don't like") << "dislikeButton" << SwipeDirection::Left << -1 << "left";
        QTest::newRow("it's OK") << "okButton" << SwipeDirection::Up << 2 << "up";
        QTest::newRow("love it") << "loveButton" << SwipeDirection::Right << 1 << "right";
    }
    void reactionButtonsRateTheirWay()
    {
        QFETCH(QString, button);
        QFETCH(SwipeDirection, direction);
        QFETCH(int, rating);
        QFETCH(QString, word);
        Page page;
        page.rig.defaults.setBool(RateStore::welcomeKey, true);
        page.rig.defaults.setBool(RateStore::tutorialKey, true);
        page.rig.pages = {designs(1, 8)};
        page.rig.store->setReduceMotion(false); // the card plays the request
        LOAD(page);
        QTRY_VERIFY(page.snapshot.item("topCard"));
        auto *top = page.snapshot.item("topCard")->property("controller").value<SwipeCardController *>();
        QSignalSpy flown(top, &SwipeCardController::swiped);
        QVERIFY(QMetaObject::invokeMethod(page.snapshot.item(button), "clicked"));
        QCOMPARE(page.rig.store->buttons()->flashDirection(), direction);
        QTRY_COMPARE(page.rig.postCount(), 1);
        QCOMPARE(flown.size(), 1);
        QCOMPARE(flown.at(0).at(0).value<SwipeDirection>(), direction);
        QCOMPARE(page.rig.postBody(0).value("rating").toInt(), rating);
        const auto rated = page.rig.events("design_rated");
        QCOMPARE(rated.size(), 1);
        QCOMPARE(rated[0].properties.value("direction").toString(), word);
        QVERIFY2(page.snapshot.qml().warnings().isEmpty(), qPrintable(page.snapshot.qml().warnings().join('\n')));
    }

    // The next design's card is made ahead under the top card and does nothing there; a rating
    // moves that same card on top, and an undo brings the rated design back on a card of its own.
    void nextCardComesOnTop_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("rated") << false;
        QTest::newRow("undone") << true;
    }
    void nextCardComesOnTop()
    {
        QFETCH(bool, undo);
        Page page;
        page.rig.defaults.setBool(RateStore::welcomeKey, true);
        page.rig.defaults.setBool(RateStore::tutorialKey, true);
        page.rig.pages = {designs(1, 8)};
        LOAD(page);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Deck);
        const QString first = page.rig.store->topCandidate().name.value_or(QString());
        const QString second = page.rig.store->nextCandidate().name.value_or(QString());
        QVERIFY(!second.isEmpty() && second != first);
        QTRY_COMPARE(designOf(page.snapshot.item("nextCard")), second);
        QPointer<QQuickItem> next = page.snapshot.item("nextCard");
        QCOMPARE(designOf(page.snapshot.item("topCard")), first);
        QCOMPARE(next->opacity(), 0.0);
        // What the waiting card reports goes nowhere.
        QVERIFY(QMetaObject::invokeMethod(next, "swiped", Q_ARG(int, int(SwipeDirection::Right))));
        QVERIFY(QMetaObject::invokeMethod(next, "tapped"));
        QVERIFY(BackendRoundTrip::roundTrip(page.rig.f.client->transport()));
        QCOMPARE(page.rig.postCount(), 0);
        QVERIFY(page.rig.store->overlays()->zoomImageURL().isEmpty());

        page.key(Qt::Key_Right);
        QTRY_COMPARE(page.rig.postCount(), 1);
        QTRY_COMPARE(designOf(page.snapshot.item("topCard")), second);
        QCOMPARE(page.snapshot.item("topCard"), next.data());
        const QString third = page.rig.store->nextCandidate().name.value_or(QString());
        if (undo) {
            QTRY_VERIFY(page.rig.store->voteLine()->undoEnabled());
            page.key(Qt::Key_Z);
            QTRY_COMPARE(page.rig.f.fake.requestsTo("DELETE", ratingsPath).size(), 1);
        }
        QTRY_COMPARE(designOf(page.snapshot.item("topCard")), undo ? first : second);
        QTRY_COMPARE(designOf(page.snapshot.item("nextCard")), undo ? second : third);
        QTRY_COMPARE(page.snapshot.item("topCard")->opacity(), 1.0);
        // The card on top still rates.
        auto *top = page.snapshot.item("topCard")->property("controller").value<SwipeCardController *>();
        top->dragChanged({160, 0});
        top->dragEnded({160, 0});
        QTRY_COMPARE(page.rig.postCount(), 2);
    }

    // The view that a rating ends the deck with is made while the deck's last card (or the
    // introduction's fifth) is up, and waits there hidden; the rating shows that same view.
    void endViewIsMadeAhead_data()
    {
        QTest::addColumn<bool>("introduction");
        QTest::addColumn<QString>("loader");
        QTest::addColumn<RateStore::Content>("content");
        QTest::newRow("last card") << false << "rateEmpty" << RateStore::Content::Empty;
        QTest::newRow("introduction's fifth") << true << "rateCompletion" << RateStore::Content::Completion;
    }
    void endViewIsMadeAhead()
    {
        QFETCH(bool, introduction);
        QFETCH(QString, loader);
        QFETCH(RateStore::Content, content);
        Page page;
        if (introduction) {
            page.rig.journeyObject.setUser(QUuid(userA));
            page.rig.journeyObject.setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, 3});
            page.rig.pages = {designs(1, 8)};
            LOAD(page, &page.rig.journeyObject);
            page.key(Qt::Key_Return); // "Start"
        } else {
            page.rig.defaults.setBool(RateStore::welcomeKey, true);
            page.rig.defaults.setBool(RateStore::tutorialKey, true);
            page.rig.pages = {designs(1, 2)};
            LOAD(page);
        }
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Deck);
        QQuickItem *end = page.snapshot.item(loader);
        QVERIFY(end);
        QCOMPARE(end->property("item").value<QQuickItem *>(), nullptr); // not while cards follow
        page.key(Qt::Key_Right);
        QTRY_COMPARE(page.rig.postCount(), 1);
        QCOMPARE(page.rig.store->content(), RateStore::Content::Deck);
        QTRY_VERIFY(end->property("item").value<QQuickItem *>());
        const QPointer<QQuickItem> made = end->property("item").value<QQuickItem *>();
        QVERIFY(!end->isVisible());
        QVERIFY(page.snapshot.item("topCard")->isVisible());

        page.key(Qt::Key_Right);
        QTRY_COMPARE(page.rig.store->content(), content);
        QCOMPARE(end->property("item").value<QQuickItem *>(), made.data());
        QVERIFY(end->isVisible());
        QTRY_COMPARE(end->opacity(), 1.0);
        QTRY_VERIFY(!page.snapshot.item("topCard"));
    }

    void emptyStateAndAlerts()
    {
        Page page;
        page.rig.defaults.setBool(RateStore::welcomeKey, true);
        page.rig.pages = {designs(1, 2)};
        LOAD(page);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Deck);
        page.rig.store->overlays()->setShowFatigue(true);
        QTRY_VERIFY(opened(page, "fatigueAlert"));
        WRITE(page, "fatigue-alert");
        page.rig.store->finishSession(); // what "Done" does
        page.rig.store->overlays()->setShowFatigue(false);
        page.rig.store->overlays()->setShowMilestone(true);
        QTRY_VERIFY(opened(page, "milestoneAlert"));
        QTRY_VERIFY(!opened(page, "fatigueAlert"));
        WRITE(page, "milestone-alert");
        page.rig.store->overlays()->setShowMilestone(false);
        QTRY_VERIFY(!opened(page, "milestoneAlert"));
        QCOMPARE(page.rig.store->content(), RateStore::Content::Empty);
        WRITE(page, "empty");
        page.rig.pages = {QJsonArray()};
        QMetaObject::invokeMethod(page.snapshot.item("refreshButton"), "clicked");
        QTRY_VERIFY(page.rig.store->showNothingNew());
        WRITE(page, "nothing-new");
    }

    void introduction()
    {
        Page page;
        page.rig.journeyObject.setUser(QUuid(userA));
        page.rig.journeyObject.setProgress(FirstSessionProgress{FirstSessionProgress::Stage::swiping, 3});
        page.rig.pages = {designs(1, 8)};
        LOAD(page, &page.rig.journeyObject);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Deck);
        QCOMPARE(page.snapshot.item("introductionCounter")->property("text").toString(), QStringLiteral("3 of 5"));
        QVERIFY(!page.snapshot.item("controlBar")->isVisible());
        WRITE(page, "introduction-welcome");
        // Return presses "Start".
        page.key(Qt::Key_Return);
        QVERIFY(!page.rig.store->showsIntroWelcome());
        QCOMPARE(page.snapshot.item("instructionText")->property("text").toString(),
                 QStringLiteral("Drag a card or use the arrow keys."));
        WRITE(page, "introduction");
        page.key(Qt::Key_Right);
        QTRY_COMPARE(page.rig.postCount(), 1);
        page.key(Qt::Key_Left);
        QTRY_COMPARE(page.rig.store->content(), RateStore::Content::Completion);
        QCOMPARE(page.snapshot.item("introductionContinueButton")->property("text").toString(), QStringLiteral("Continue"));
        WRITE(page, "introduction-complete");
        QSignalSpy continued(page.snapshot.root(), SIGNAL(continueIntroduction()));
        QMetaObject::invokeMethod(page.snapshot.item("addFirstReferenceButton"), "clicked");
        QCOMPARE(continued.size(), 1);
    }
};

// Tests compile in batches: this file's macros end with it.
#undef LOAD
#undef WRITE

QTEST_MAIN(TestRateView)
#include "tst_rateview.moc"
