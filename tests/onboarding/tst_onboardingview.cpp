#include "Analytics.h"
#include "GlobeThumbnailLoader.h"
#include "AccountStepController.h"
#include "FakeOnboardingServices.h"
#include "FakeStarterService.h"
#include "ItemCover.h"
#include "OnboardingController.h"
#include "OnboardingFlowModel.h"
#include "OnboardingWindowChrome.h"
#include "PageSnapshot.h"
#include "QmlTestHelper.h"
#include "RecordingAnalyticsClient.h"

#include "UuidText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace OnboardingTest;
using Step = OnboardingStep::Step;
using Mode = OnboardingController::Mode;

namespace {

// The onboarding window's root over scripted services, drawn offscreen.
struct ViewFixture
{
    ViewFixture()
    {
        Analytics::setClient(analytics);
        fake.services.starterDesigns = &starters;
        QList<StarterDesign> designs;
        for (int i = 1; i <= 6; ++i) {
            designs.append(starter(i, QStringLiteral("Design %1").arg(i)));
            designs.last().item.screenshotPath.reset();
        }
        starters.designs = designs;
    }
    ~ViewFixture() { Analytics::setClient(nullptr); }

    bool load(Mode mode, Phase phase)
    {
        controller.setMode(mode);
        fake.services.setPhase(phase);
        const bool loaded = snapshot.load(QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingView"),
                                          {{"controller", QVariant::fromValue(&controller)},
                                           {"services", QVariant::fromValue(&fake.services)}},
                                          QSize(1060, 720));
        if (loaded)
            finishes = std::make_unique<QSignalSpy>(snapshot.root(), SIGNAL(finish(bool)));
        return loaded;
    }
    OnboardingFlowModel *model() const
    {
        auto *flow = snapshot.root()->property("flow").value<QObject *>();
        return flow ? flow->property("model").value<OnboardingFlowModel *>() : nullptr;
    }
    // Clicks the visible item of that name; false when there is none.
    bool press(const QString &name)
    {
        QQuickItem *item = snapshot.item(name);
        if (!item || !item->isVisible())
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }
    bool write(const QString &state) { return snapshot.write(QStringLiteral("OnboardingView"), state); }
    // What hides a window button; empty when all three are in sight.
    QStringList overWindowButtons() const
    {
        QStringList problems;
        for (const QString &name : {QStringLiteral("minimizeControl"), QStringLiteral("maximizeControl"),
                                   QStringLiteral("closeControl")}) {
            const QQuickItem *button = snapshot.item(name);
            if (!button || !button->isVisible())
                problems << name + ": missing";
            else
                for (const QString &item : ItemCover::coveringItems(button))
                    problems << name + " under " + item;
        }
        return problems;
    }
    // The step on screen.
    QObject *step() const
    {
        for (QQuickItem *loader : snapshot.root()->findChildren<QQuickItem *>(QStringLiteral("stepView"))) {
            if (auto *step = loader->property("item").value<QObject *>())
                return step;
        }
        return nullptr;
    }
    // The step on screen reports `signal` (the steps' own tests drive their controls).
    bool report(const char *signal)
    {
        for (QQuickItem *loader : snapshot.root()->findChildren<QQuickItem *>(QStringLiteral("stepView"))) {
            if (auto *step = loader->property("item").value<QObject *>())
                return QMetaObject::invokeMethod(step, signal);
        }
        return false;
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    FakeOnboardingServices fake;
    FakeStarterService starters;
    OnboardingController controller;
    PageSnapshot snapshot{QStringLiteral("onboarding")};
    std::unique_ptr<QSignalSpy> finishes;
};

} // namespace

#define PRESS(f, name) QVERIFY2((f).press(QStringLiteral(name)), name)
#define WRITE(f, state) QVERIFY2((f).write(QStringLiteral(state)), qPrintable((f).snapshot.failure()))
#define BUTTONS_IN_SIGHT(f) QVERIFY2((f).overWindowButtons().isEmpty(), qPrintable((f).overWindowButtons().join("; ")))

// The onboarding window's root: the run of the flow in the controller's mode, its end, the
// window set-up and the pictures of every step.
class TestOnboardingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The globe beside the first steps draws its bundled pictures; no backend is asked.
        GlobeThumbnailLoader::Environment offline = GlobeThumbnailLoader::defaultEnvironment();
        offline.backend = [] { return nullptr; };
        GlobeThumbnailLoader::shared().setEnvironment(offline);
    }

    void controllerNotifiesOnlyChanges()
    {
        OnboardingController controller;
        QSignalSpy modes(&controller, &OnboardingController::modeChanged);
        QSignalSpy runs(&controller, &OnboardingController::runIDChanged);
        QSignalSpy ended(&controller, &OnboardingController::runFinished);
        QSignalSpy dismissed(&controller, &OnboardingController::dismissRequested);
        controller.setMode(Mode::live);
        controller.setRunID(controller.runID());
        QCOMPARE(modes.size() + runs.size(), 0);
        controller.setMode(Mode::preview);
        controller.setMode(Mode::preview);
        QCOMPARE(modes.size(), 1);
        const QUuid before = controller.runID();
        controller.restart();
        QCOMPARE(runs.size(), 1);
        QVERIFY(controller.runID() != before);

        controller.finishRun(true); // preview: the window closes, the result goes nowhere
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(ended.size(), 0);
        controller.contentDisappeared();
        QCOMPARE(controller.mode(), Mode::live);
        controller.finishRun(true);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.constFirst().constFirst().toBool(), true);
        QCOMPARE(dismissed.size(), 1);
    }

    // A new account walks every step from the welcome screen to the end of the run.
    void liveWalk()
    {
        ViewFixture f;
        f.fake.newSignUp();
        QVERIFY2(f.load(Mode::live, Phase::signedOut), qPrintable(f.snapshot.failure()));
        QSignalSpy ended(&f.controller, &OnboardingController::runFinished);
        QVERIFY(!f.snapshot.item("previewBanner")->isVisible());
        QVERIFY(f.snapshot.item("globe")->isVisible());
        WRITE(f, "live-welcome");
        BUTTONS_IN_SIGHT(f);

        PRESS(f, "emailButton");
        QCOMPARE(f.model()->step(), Step::account);
        WRITE(f, "live-account");
        BUTTONS_IN_SIGHT(f);

        f.fake.loadGate.closed = true;
        QVERIFY(f.report("authenticated"));
        f.fake.services.setPhase(Phase::ready);
        QVERIFY(f.snapshot.item("waitingSpinner")->isVisible());
        WRITE(f, "live-routing");
        f.fake.loadGate.open();
        QTRY_COMPARE(f.model()->step(), Step::profile);
        QCOMPARE(f.fake.loads, 1);
        WRITE(f, "live-profile");
        BUTTONS_IN_SIGHT(f);

        QVERIFY(f.report("complete"));
        QCOMPARE(f.model()->step(), Step::notifications);
        QVERIFY(!f.snapshot.item("globe")->isVisible());
        WRITE(f, "live-notifications");
        BUTTONS_IN_SIGHT(f);
        QCOMPARE(f.snapshot.item("primaryButton")->property("title").toString(), "Turn on notifications");
        PRESS(f, "secondaryButton"); // "Not now"
        for (int n : {1, 2, 3})
            QVERIFY((f).press(QStringLiteral("collectTile-") + UuidText::lower(starter(n, {}).item.id)));
        QTRY_COMPARE(f.model()->savedCount(), 3);
        QCOMPARE(f.starters.writes, (QStringList{"collect Design 1", "collect Design 2 into My first collection",
                                                 "collect Design 3 into My first collection"}));
        WRITE(f, "live-collect");
        BUTTONS_IN_SIGHT(f);
        PRESS(f, "collectContinue");
        PRESS(f, "reminderSkip");
        QCOMPARE(f.model()->step(), Step::connect);
        QCOMPARE(f.model()->collectionName(), QStringLiteral("My first collection"));
        WRITE(f, "live-connect");
        BUTTONS_IN_SIGHT(f);
        QVERIFY(f.finishes->isEmpty());

        PRESS(f, "primaryButton"); // "Open Vorla"
        QCOMPARE(ended.size(), 1);
        QCOMPARE(f.finishes->size(), 1);
        QCOMPARE(f.finishes->constFirst().constFirst().toBool(), true);
        QVERIFY(f.snapshot.window()->isVisible()); // the application closes it
    }

    // The log-in stage fits the window at its default size, down to "Back", with the password
    // field and an error showing.
    void accountStageFitsTheWindow()
    {
        ViewFixture f;
        QVERIFY2(f.load(Mode::live, Phase::signedOut), qPrintable(f.snapshot.failure()));
        PRESS(f, "logInButton");
        QCOMPARE(f.model()->step(), Step::account);
        auto *account = f.step()->property("controller").value<AccountStepController *>();
        QVERIFY(account);
        account->setProperty("email", QStringLiteral("ann@example.com"));
        account->submit();
        QVERIFY(account->emailStep());
        account->setProperty("error", QStringLiteral("Invalid login credentials."));
        QVERIFY(f.snapshot.item("passwordField")->isVisible());
        WRITE(f, "live-login");
        const QRectF window(QPointF(0, 0), f.snapshot.window()->size());
        for (const QString &name : {QStringLiteral("primaryButton"), QStringLiteral("switchModeButton"),
                                   QStringLiteral("backButton")}) {
            const QQuickItem *item = f.snapshot.item(name);
            QVERIFY2(item && item->isVisible(), qPrintable(name));
            const QRectF shown = ItemCover::visibleSceneRect(item);
            QVERIFY2(window.contains(shown) && shown.height() == item->height(),
                     qPrintable(name + QStringLiteral(" at y %1").arg(item->mapToScene(QPointF()).y())));
        }
    }

    void liveLoadFailure()
    {
        ViewFixture f;
        f.fake.returningUser();
        f.fake.loadSucceeds = false;
        QVERIFY2(f.load(Mode::live, Phase::ready), qPrintable(f.snapshot.failure()));
        QVERIFY(f.snapshot.item("routeError")->isVisible());
        QVERIFY(!f.snapshot.item("waitingSpinner")->isVisible());
        WRITE(f, "live-error");
        f.fake.loadSucceeds = true;
        PRESS(f, "tryAgainButton");
        QCOMPARE(f.model()->step(), Step::notifications);
        QVERIFY(!f.snapshot.item("routeError")->isVisible());
    }

    // A preview walks every step from the banner, restarts on a new run id and leaves no trace.
    void previewWalk()
    {
        ViewFixture f;
        QVERIFY2(f.load(Mode::preview, Phase::ready), qPrintable(f.snapshot.failure()));
        QVERIFY(f.snapshot.item("previewBanner")->isVisible());
        QCOMPARE(f.model()->remaining().size(), 5);
        const QStringList chips{"Welcome", "Sign in", "Profile", "Alerts", "Collect", "Connect"};
        for (int i = 0; i < chips.size(); ++i) {
            QVERIFY2(f.press("chip-" + chips.at(i)), qPrintable(chips.at(i)));
            const Step step = OnboardingStep::all().at(i);
            QCOMPARE(f.model()->step(), step);
            QVERIFY2(f.write("preview-" + OnboardingStep::rawValue(step)), qPrintable(f.snapshot.failure()));
        }
        PRESS(f, "chip-Sign in");
        QVERIFY(f.report("authenticated"));
        QCOMPARE(f.model()->step(), Step::profile);
        QCOMPARE(f.model()->remaining(), (QList<Step>{Step::notifications, Step::collect, Step::connect}));

        // A new run id: a fresh flow at welcome; the window keeps its place.
        auto *chrome = qobject_cast<OnboardingWindowChrome *>(f.snapshot.item("windowChrome"));
        QVERIFY(chrome && chrome->didCenter());
        const QPoint position = f.snapshot.window()->position();
        const QPointer<OnboardingFlowModel> old = f.model();
        f.controller.restart();
        QCOMPARE(f.model()->step(), Step::welcome);
        QCOMPARE(f.model()->remaining().size(), 5);
        QVERIFY(f.model() != old.data());
        QCOMPARE(f.snapshot.item("windowChrome"), chrome);
        QVERIFY(f.snapshot.settle());
        QCOMPARE(f.snapshot.window()->position(), position);

        // "Exit preview" closes the window without the application's handler.
        QSignalSpy ended(&f.controller, &OnboardingController::runFinished);
        PRESS(f, "chip-Collect");
        PRESS(f, "exitPreviewButton");
        QVERIFY(!f.snapshot.window()->isVisible());
        QCOMPARE(ended.size(), 0);
        QVERIFY(f.finishes->isEmpty());
        QVERIFY(f.analytics->captures().isEmpty());
        QCOMPARE(f.fake.loads + f.fake.reminderRefreshes + f.fake.ratingCounts, 0);
        QCOMPARE(f.controller.mode(), Mode::preview);
        delete f.snapshot.root();
        QCOMPARE(f.controller.mode(), Mode::live);
    }

    // The collect step shown again (back from the next step) starts from the collection the
    // flow holds, and hands the flow what it saves, without a binding loop between the two.
    void collectStepShownAgainKeepsItsCollection()
    {
        ViewFixture f;
        f.controller.setMode(Mode::preview);
        f.fake.services.setPhase(Phase::ready);
        QmlTestHelper qml;
        QObject *view = qml.loadModuleType(
            QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingView"),
            {{"controller", QVariant::fromValue(&f.controller)}, {"services", QVariant::fromValue(&f.fake.services)}});
        QVERIFY2(view, qPrintable(qml.warnings().join('\n')));
        auto *flow = view->property("flow").value<QObject *>();
        auto *model = flow->property("model").value<OnboardingFlowModel *>();
        const QVariantMap held{{"id", "0F1E2D3C-0000-4000-8000-000000000001"}, {"name", "My first collection"}};
        model->setCollection(held);
        model->selectStep(Step::collect);
        QObject *step = nullptr;
        QTRY_VERIFY((step = flow->findChild<QObject *>(QStringLiteral("OnboardingCollectStep"))));
        QCoreApplication::processEvents();
        auto *controller = step->property("controller").value<QObject *>();
        QVERIFY(controller);
        QCOMPARE(controller->property("collection").toMap().value("name").toString(), QStringLiteral("My first collection"));
        QCOMPARE(model->collectionName(), QStringLiteral("My first collection"));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    // The steps after the welcome one load behind the first frame; a move to one of them before
    // that load has finished shows the step at once all the same.
    void laterStepShowsAtOnce_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("type");
        QTest::newRow("account") << Step::account << "OnboardingAccountStep";
        QTest::newRow("profile") << Step::profile << "OnboardingProfileStep";
        QTest::newRow("notifications") << Step::notifications << "OnboardingNotificationsStep";
        QTest::newRow("collect") << Step::collect << "OnboardingCollectStep";
        QTest::newRow("connect") << Step::connect << "OnboardingConnectStep";
    }
    void laterStepShowsAtOnce()
    {
        QFETCH(Step, step);
        QFETCH(QString, type);
        ViewFixture f;
        f.controller.setMode(Mode::preview);
        f.fake.services.setPhase(Phase::ready);
        QmlTestHelper qml;
        QObject *view = qml.loadModuleType(
            QStringLiteral("Vorla.Onboarding"), QStringLiteral("OnboardingView"),
            {{"controller", QVariant::fromValue(&f.controller)}, {"services", QVariant::fromValue(&f.fake.services)}});
        QVERIFY2(view, qPrintable(qml.warnings().join('\n')));
        auto *flow = view->property("flow").value<QObject *>();
        QVERIFY(flow);
        auto *model = flow->property("model").value<OnboardingFlowModel *>();
        QCOMPARE(model->step(), Step::welcome);

        model->selectStep(step); // no event is handled in between
        QStringList shown;
        for (QObject *loader : flow->findChildren<QObject *>(QStringLiteral("stepView"))) {
            if (auto *item = loader->property("item").value<QObject *>())
                shown << QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
        }
        QCOMPARE(shown, QStringList{type});
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join('\n')));
    }

    void windowIsSetUp()
    {
        ViewFixture f;
        QVERIFY2(f.load(Mode::live, Phase::signedOut), qPrintable(f.snapshot.failure()));
        QVERIFY(f.snapshot.settle());
        QQuickWindow *window = f.snapshot.window();
        QCOMPARE(window->minimumSize(), QSize(880, 600));
        QCOMPARE(window->color(), QColor(0x18, 0x18, 0x18));
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        // The chrome takes no clicks.
        QCOMPARE(f.snapshot.item("windowChrome")->acceptedMouseButtons(), Qt::NoButton);
    }
};

// Tests compile in batches: this file's macros end with it.
#undef PRESS
#undef WRITE
#undef BUTTONS_IN_SIGHT

QTEST_MAIN(TestOnboardingView)
#include "tst_onboardingview.moc"
