// The capture flow's steps, its options and the upload commit, without a backend.
#include "Analytics.h"
#include "CaptureManager.h"
#include "LibraryNavigationRequest.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "RecordingAnalyticsClient.h"
#include "UploadCommit.h"
#include "UserDefaults.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using State = CaptureManager::CaptureState;
using UploadType = CaptureManager::UploadType;

namespace {

QImage image(QRgb colour)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

PortfolioProject project(bool isPublic)
{
    PortfolioProject p;
    p.id = QUuid::createUuid();
    p.title = QStringLiteral("Site");
    p.isPublic = isPublic;
    return p;
}

struct Fixture
{
    Fixture()
        : defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , capture(clock, defaults, notifications)
    {
        QObject::connect(&notifications, &NotificationCenter::posted,
                         [this](const QString &name) { posted.append(name); });
    }

    // Puts the flow at `state`, each step with `picture` (reviewing with a note and a name).
    void enter(State state, const QImage &picture)
    {
        switch (state) {
        case State::extracting:
            capture.setExtracting(picture, QStringLiteral("calm"));
            break;
        case State::reviewing:
            capture.setReviewing(picture, {.name = "Card", .category = "Cards", .note = QStringLiteral("calm")});
            break;
        case State::saved:
            capture.setSaved(picture, {.name = "Card", .sampleID = QUuid::createUuid()});
            break;
        default:
            capture.setState(state, picture);
        }
    }

    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults;
    NotificationCenter notifications;
    QStringList posted;
    CaptureManager capture;
};

using Operation = std::function<void(CaptureManager &)>;

const QList<State> allStates{State::idle,       State::selecting, State::choosing, State::noting,
                             State::extracting, State::reviewing, State::saved};

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestCaptureManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<State>("from");
        QTest::addColumn<State>("to");

        // One row per operation: where it leads from each state, in the order of allStates.
        const QList<std::tuple<const char *, Operation, QList<State>>> table{
            {"chooseUploadType", [](CaptureManager &m) { m.chooseUploadType(UploadType::portfolio); },
             {State::idle, State::selecting, State::noting, State::noting, State::extracting, State::reviewing, State::saved}},
            {"backToChoosing", [](CaptureManager &m) { m.backToChoosing(); },
             {State::idle, State::selecting, State::choosing, State::choosing, State::extracting, State::reviewing,
              State::saved}},
            {"continueFromNoting", [](CaptureManager &m) { m.continueFromNoting(QStringLiteral("note")); },
             {State::idle, State::selecting, State::choosing, State::extracting, State::extracting, State::reviewing,
              State::saved}},
            {"showReview", [](CaptureManager &m) { m.showReview({}); },
             {State::idle, State::selecting, State::choosing, State::noting, State::reviewing, State::reviewing,
              State::saved}},
            {"analyzeAgain", [](CaptureManager &m) { m.analyzeAgain(); },
             {State::idle, State::selecting, State::choosing, State::noting, State::extracting, State::extracting,
              State::saved}},
            {"saveCapture", [](CaptureManager &m) { QCoro::Task<bool> refused = m.saveCapture(); },
             {State::idle, State::selecting, State::choosing, State::noting, State::extracting, State::reviewing,
              State::saved}},
            {"openSavedInLibrary", [](CaptureManager &m) { m.openSavedInLibrary(); }, QList<State>(7, State::idle)},
            {"closeFlow", [](CaptureManager &m) { m.closeFlow(); }, QList<State>(7, State::idle)},
            {"resetForSignOut", [](CaptureManager &m) { m.resetForSignOut(); }, QList<State>(7, State::idle)},
            {"prepareNewUpload", [](CaptureManager &m) { m.prepareNewUpload(QUuid::createUuid(), project(true)); },
             allStates},
        };
        for (const auto &[name, operation, targets] : table) {
            for (int i = 0; i < allStates.size(); ++i) {
                const QString label = QStringLiteral("%1 from %2")
                                          .arg(QLatin1String(name),
                                               QLatin1String(QMetaEnum::fromType<State>().valueToKey(int(allStates[i]))));
                QTest::newRow(qPrintable(label)) << operation << allStates[i] << targets[i];
            }
        }
    }

    void transitions()
    {
        QFETCH(Operation, operation);
        QFETCH(State, from);
        QFETCH(State, to);
        Fixture f;
        const QImage picture = image(Qt::red);
        f.enter(from, picture);

        operation(f.capture);
        QCOMPARE(f.capture.state(), to);
        const bool carriesImage = to != State::idle && to != State::selecting;
        QCOMPARE(f.capture.screenshot().cacheKey(), carriesImage ? picture.cacheKey() : QImage().cacheKey());
    }

    void stepsCarryTheirPayload()
    {
        Fixture f;
        f.capture.setState(State::choosing, image(Qt::red));
        f.capture.chooseUploadType(UploadType::portfolio);
        QCOMPARE(f.capture.uploadType(), UploadType::portfolio);

        f.capture.setSelectedPortfolioProject(project(true));
        f.capture.backToChoosing();
        QVERIFY(!f.capture.selectedPortfolioProject());
        QCOMPARE(f.capture.uploadType(), UploadType::portfolio); // kept

        f.capture.chooseUploadType(UploadType::inspiration);
        f.capture.continueFromNoting(QStringLiteral("  \n"));
        QCOMPARE(f.capture.extractingNote(), std::nullopt);
        f.capture.setState(State::noting, f.capture.screenshot());
        f.capture.continueFromNoting(QStringLiteral("  soft shadows \n"));
        QCOMPARE(f.capture.extractingNote(), QStringLiteral("soft shadows"));

        f.capture.showReview({});
        QCOMPARE(f.capture.review().note, QStringLiteral("soft shadows"));
        f.capture.updateReview({.name = "Edited", .note = QStringLiteral("edited note")});
        f.capture.analyzeAgain();
        QCOMPARE(f.capture.state(), State::extracting);
        QCOMPARE(f.capture.extractingNote(), QStringLiteral("edited note"));
    }

    void chooserOutsideItsStepChangesNothing()
    {
        Fixture f;
        f.capture.setState(State::noting, image(Qt::red));
        QSignalSpy typeChanged(&f.capture, &CaptureManager::uploadTypeChanged);
        f.capture.chooseUploadType(UploadType::portfolio);
        QCOMPARE(f.capture.uploadType(), UploadType::inspiration);
        QCOMPARE(typeChanged.size(), 0);

        f.capture.setState(State::choosing, f.capture.screenshot());
        f.capture.setSelectedPortfolioProject(project(false));
        f.capture.backToChoosing(); // not noting
        QVERIFY(f.capture.selectedPortfolioProject());
    }

    void notificationsFollowStepAndPayload()
    {
        Fixture f;
        QSignalSpy state(&f.capture, &CaptureManager::stateChanged);
        QSignalSpy screenshot(&f.capture, &CaptureManager::screenshotChanged);
        QSignalSpy payload(&f.capture, &CaptureManager::payloadChanged);
        const QImage first = image(Qt::red);

        f.capture.setState(State::choosing, first);
        QCOMPARE(state.size(), 1);
        QCOMPARE(screenshot.size(), 1);

        f.capture.setState(State::choosing, first); // the same step and image
        QCOMPARE(state.size(), 1);
        QCOMPARE(screenshot.size(), 1);

        // Another image in the same step reaches the views, so the panel shows what a save uses.
        f.capture.setState(State::choosing, image(Qt::blue));
        QCOMPARE(state.size(), 1);
        QCOMPARE(screenshot.size(), 2);

        const QImage shown = f.capture.screenshot();
        f.capture.setReviewing(shown, {.name = "A"});
        QCOMPARE(state.size(), 2);
        QCOMPARE(payload.size(), 1);
        f.capture.setReviewing(shown, {.name = "B"});
        QCOMPARE(state.size(), 2);
        QCOMPARE(payload.size(), 2);

        // The review editor's write-back is silent and only lands while reviewing.
        f.capture.updateReview({.name = "Typed"});
        QCOMPARE(payload.size(), 2);
        QCOMPARE(f.capture.review().name, QStringLiteral("Typed"));
        f.capture.setState(State::idle);
        f.capture.updateReview({.name = "Late"});
        QCOMPARE(f.capture.review().name, QString());
        QVERIFY(f.capture.screenshot().isNull());
    }

    void prepareNewUploadSetsTheOptions()
    {
        Fixture f;
        const QUuid collection = QUuid::createUuid();
        f.capture.setCaptureSaveError(QStringLiteral("old"));
        f.capture.setExtractionError(QStringLiteral("old"));
        QVERIFY(f.capture.beginExtraction());
        const auto commit = f.capture.uploadCommit();

        f.capture.prepareNewUpload(collection, project(true));
        QCOMPARE(f.capture.initialCollectionId(), collection);
        QCOMPARE(f.capture.selectedCollectionIdsForSave(), QSet<QUuid>{collection});
        QCOMPARE(f.capture.uploadType(), UploadType::portfolio);
        QVERIFY(f.capture.selectedPortfolioProject());
        QCOMPARE(f.capture.captureSaveError(), std::nullopt);
        QCOMPARE(f.capture.extractionError(), std::nullopt);
        QVERIFY(!f.capture.extractionGate().isBusy());
        QVERIFY(f.capture.uploadCommit() != commit);

        f.capture.prepareNewUpload(std::nullopt, std::nullopt);
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
        QVERIFY(f.capture.selectedCollectionIdsForSave().isEmpty());
        QCOMPARE(f.capture.uploadType(), UploadType::inspiration);
    }

    void prepareNewUploadWaitsForIdleAndNoSave_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("saving");
        QTest::newRow("a flow in progress") << State::choosing << false;
        QTest::newRow("a save running") << State::idle << true;
    }

    void prepareNewUploadWaitsForIdleAndNoSave()
    {
        QFETCH(State, state);
        QFETCH(bool, saving);
        Fixture f;
        f.enter(state, image(Qt::red));
        f.capture.setIsSavingCapture(saving);
        f.capture.setCaptureSaveError(QStringLiteral("kept"));
        const auto commit = f.capture.uploadCommit();

        f.capture.prepareNewUpload(QUuid::createUuid(), project(true));
        QCOMPARE(f.capture.uploadCommit(), commit);
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
        QVERIFY(f.capture.selectedCollectionIdsForSave().isEmpty());
        QCOMPARE(f.capture.uploadType(), UploadType::inspiration);
        QCOMPARE(f.capture.captureSaveError(), QStringLiteral("kept"));
    }

    void closeFlowEndsTheFlowAndKeepsTheLastingChoices()
    {
        Fixture f;
        auto *overlay = new QWindow;
        auto *flow = new QWindow;
        overlay->show();
        flow->show();
        const QPointer<QWindow> overlayAlive(overlay);
        const QPointer<QWindow> flowAlive(flow);
        f.capture.prepareNewUpload(QUuid::createUuid(), project(true));
        f.capture.setState(State::noting, image(Qt::red));
        f.capture.setOverlayWindows({overlay});
        f.capture.setFlowWindow(flow);
        const QUuid activeProject = QUuid::createUuid();
        f.capture.setActiveProjectID(activeProject);
        f.capture.setPreselectedCategoryName(QStringLiteral("Cards"));
        f.capture.setCaptureSaveError(QStringLiteral("Couldn’t save"));
        f.capture.setUploadVia(QStringLiteral("macos_drop"));
        QVERIFY(f.capture.beginExtraction());
        const auto commit = f.capture.uploadCommit();
        const QUuid attempt = f.capture.captureAttemptID();

        f.capture.closeFlow();
        QCOMPARE(f.capture.state(), State::idle);
        QCOMPARE(f.capture.uploadType(), UploadType::inspiration);
        QVERIFY(!f.capture.selectedPortfolioProject());
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
        QVERIFY(f.capture.selectedCollectionIdsForSave().isEmpty());
        QVERIFY(f.capture.uploadCommit() != commit);
        QVERIFY(f.capture.captureAttemptID() != attempt);
        QVERIFY(!f.capture.extractionGate().isBusy());
        QVERIFY(f.capture.overlayWindows().isEmpty());
        QCOMPARE(f.capture.flowWindow(), nullptr);
        QVERIFY(!overlay->isVisible());
        QVERIFY(!flow->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlayAlive);
        QVERIFY(!flowAlive);

        QCOMPARE(f.capture.activeProjectID(), activeProject);
        QCOMPARE(f.capture.preselectedCategoryName(), QStringLiteral("Cards"));
        QCOMPARE(f.capture.captureSaveError(), QStringLiteral("Couldn’t save"));
        QCOMPARE(f.capture.uploadVia(), QStringLiteral("macos_drop"));
    }

    void closeFlowDuringASaveChangesNothing()
    {
        Fixture f;
        f.capture.prepareNewUpload(QUuid::createUuid(), project(true));
        f.enter(State::reviewing, image(Qt::red));
        auto *flow = new QWindow;
        f.capture.setFlowWindow(flow);
        f.capture.setIsSavingCapture(true);
        const auto commit = f.capture.uploadCommit();

        f.capture.closeFlow();
        QCOMPARE(f.capture.state(), State::reviewing);
        QCOMPARE(f.capture.uploadType(), UploadType::portfolio);
        QVERIFY(f.capture.initialCollectionId());
        QCOMPARE(f.capture.uploadCommit(), commit);
        QCOMPARE(f.capture.flowWindow(), flow);

        f.capture.setActiveProjectID(QUuid::createUuid());
        f.capture.setExtractionError(QStringLiteral("failed"));
        f.capture.resetForSignOut();
        QCOMPARE(f.capture.state(), State::idle);
        QVERIFY(!f.capture.isSavingCapture());
        QVERIFY(f.capture.uploadCommit() != commit);
        QCOMPARE(f.capture.flowWindow(), nullptr);
        QCOMPARE(f.capture.activeProjectID(), std::nullopt);
        QCOMPARE(f.capture.extractionError(), std::nullopt);
        QCOMPARE(f.capture.initialCollectionId(), std::nullopt);
    }

    void extractionGateLetsOneAnalysisRun()
    {
        Fixture f;
        const std::optional<QUuid> first = f.capture.beginExtraction();
        QVERIFY(first);
        QVERIFY(!f.capture.beginExtraction());
        f.capture.finishExtraction(QUuid::createUuid()); // not the running one
        QVERIFY(f.capture.extractionGate().isBusy());
        f.capture.finishExtraction(*first);
        QVERIFY(f.capture.beginExtraction());
    }

    void openSavedInLibrary_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<UploadType>("type");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("opensProject");
        QTest::newRow("inspiration saved") << State::saved << UploadType::inspiration << false << false;
        QTest::newRow("own work saved") << State::saved << UploadType::portfolio << true << true;
        QTest::newRow("own work without project") << State::saved << UploadType::portfolio << false << false;
        QTest::newRow("own work not saved") << State::reviewing << UploadType::portfolio << true << false;
    }

    void openSavedInLibrary()
    {
        QFETCH(State, state);
        QFETCH(UploadType, type);
        QFETCH(bool, withProject);
        QFETCH(bool, opensProject);
        Fixture f;
        const PortfolioProject chosen = project(true);
        f.capture.prepareNewUpload(std::nullopt, withProject ? std::optional(chosen) : std::nullopt);
        f.capture.setState(State::choosing, image(Qt::red));
        f.capture.chooseUploadType(type);
        const QUuid itemID = QUuid::createUuid();
        if (state == State::saved)
            f.capture.setSaved(f.capture.screenshot(), {.name = "Item", .sampleID = itemID});
        else
            f.enter(state, f.capture.screenshot());
        f.capture.setFlowWindow(new QWindow);
        QVariant object;
        f.notifications.observe(QStringLiteral("openLibraryWithFilter"), &f.notifications,
                                [&object](const QVariant &posted) { object = posted; });

        f.capture.openSavedInLibrary();
        QCOMPARE(f.capture.state(), State::idle);
        QCOMPARE(f.capture.flowWindow(), nullptr);
        QCOMPARE(f.posted.count(QStringLiteral("openLibraryWithFilter")), opensProject ? 1 : 0);
        QCOMPARE(f.capture.uploadType(), type); // left for the next upload's preparation
        if (!opensProject)
            return;
        const auto request = LibraryNavigationRequest::fromVariant(object);
        QVERIFY(request);
        QCOMPARE(request->libraryTab, LibraryTab::portfolio);
        QCOMPARE(request->portfolioProjectID, chosen.id);
        QCOMPARE(request->portfolioItemID, itemID);
        QCOMPARE(request->category, std::nullopt);
        QCOMPARE(request->collectionID, std::nullopt);
    }

    void showSignInAsksForTheOnboardingWindow()
    {
        Fixture f;
        f.capture.showSignIn();
        QVERIFY(f.posted.isEmpty()); // scheduled, not at once
        QCoreApplication::processEvents();
        QCOMPARE(f.posted, QStringList{QStringLiteral("shouldOpenOnboarding")});

        QWindow onboarding;
        onboarding.setObjectName(QStringLiteral("onboarding"));
        f.capture.showSignIn();
        QCoreApplication::processEvents();
        QCOMPARE(f.posted.size(), 1);
        QVERIFY(onboarding.isVisible());
    }

    void showReviewSeedsTheEditor_data()
    {
        QTest::addColumn<std::optional<QString>>("suggestedName");
        QTest::addColumn<std::optional<QString>>("fileNameHint");
        QTest::addColumn<std::optional<QString>>("preselected");
        QTest::addColumn<std::optional<QString>>("suggestedCategory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        const std::optional<QString> none;
        QTest::newRow("suggestions") << std::optional<QString>("Pricing") << std::optional<QString>("shot-1") << none
                                     << std::optional<QString>("CARDS") << "Pricing" << "Cards";
        QTest::newRow("an empty suggested name wins") << std::optional<QString>("") << std::optional<QString>("shot-1")
                                                      << none << none << "" << "Layout";
        QTest::newRow("batch file name") << none << std::optional<QString>("shot-1") << none
                                         << std::optional<QString>("Forms") << "shot-1" << "Forms";
        QTest::newRow("preselected social") << none << none << std::optional<QString>("social")
                                            << std::optional<QString>("Forms") << "" << "Profiles";
        QTest::newRow("nothing at all") << none << none << none << none << "" << "Layout";
    }

    void showReviewSeedsTheEditor()
    {
        QFETCH(std::optional<QString>, suggestedName);
        QFETCH(std::optional<QString>, fileNameHint);
        QFETCH(std::optional<QString>, preselected);
        QFETCH(std::optional<QString>, suggestedCategory);
        QFETCH(QString, name);
        QFETCH(QString, category);
        Fixture f;
        const QUuid activeProject = QUuid::createUuid();
        f.capture.setActiveProjectID(activeProject);
        f.capture.setBatchFileNameHint(fileNameHint);
        f.capture.setPreselectedCategoryName(preselected);
        const QImage picture = image(Qt::green);
        f.capture.setExtracting(picture, QStringLiteral("calm"));
        DesignTokens tokens;
        tokens.suggestedName = suggestedName;
        tokens.suggestedCategory = suggestedCategory;
        tokens.suggestedTags = {"b", "a", "b", "c", "a"};

        f.capture.showReview(tokens);
        QCOMPARE(f.capture.state(), State::reviewing);
        QCOMPARE(f.capture.screenshot().cacheKey(), picture.cacheKey());
        const CaptureManager::Review &review = f.capture.review();
        QCOMPARE(review.name, name);
        QCOMPARE(review.category, category);
        QCOMPARE(review.tags, (QStringList{"b", "a", "c"}));
        QCOMPARE(review.tokens, tokens);
        QCOMPARE(review.note, QStringLiteral("calm"));
        QCOMPARE(review.projectID, activeProject);
        QCOMPARE(f.capture.preselectedCategoryName(), std::nullopt);
        QCOMPARE(f.capture.batchFileNameHint(), std::nullopt);
    }

    void showReviewVisibility_data()
    {
        QTest::addColumn<bool>("privateByDefault");
        QTest::addColumn<int>("projectVisibility"); // -1: own work without a project
        QTest::addColumn<bool>("ownWork");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("inspiration") << false << -1 << false << true;
        QTest::newRow("inspiration, private by default") << true << -1 << false << false;
        QTest::newRow("own work, public project") << false << 1 << true << true;
        QTest::newRow("own work, private project") << false << 0 << true << false;
        QTest::newRow("own work, no project") << false << -1 << true << false;
        QTest::newRow("own work, private by default") << true << 1 << true << false;
    }

    void showReviewVisibility()
    {
        QFETCH(bool, privateByDefault);
        QFETCH(int, projectVisibility);
        QFETCH(bool, ownWork);
        QFETCH(bool, isPublic);
        Fixture f;
        if (privateByDefault)
            f.defaults.setBool(QStringLiteral("defaultSamplesPrivate"), true);
        f.capture.setState(State::choosing, image(Qt::red));
        f.capture.chooseUploadType(ownWork ? UploadType::portfolio : UploadType::inspiration);
        if (projectVisibility >= 0)
            f.capture.setSelectedPortfolioProject(project(projectVisibility == 1));
        f.capture.continueFromNoting({});
        f.capture.showReview({});
        QCOMPARE(f.capture.review().isPublic, isPublic);
    }

    void shareLinkForm_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("link");
        const QString id = QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
        QTest::newRow("username") << "ann" << "https://vorla.app/ann/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
        QTest::newRow("one path piece") << "a/b?c" << "https://vorla.app/a%2Fb%3Fc/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
        QTest::newRow("no username") << "" << "";
    }

    void shareLinkForm()
    {
        QFETCH(QString, username);
        QFETCH(QString, link);
        const QUuid id = QUuid::fromString(QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
        const std::optional<QUrl> made = CaptureManager::makeShareURL(username, id);
        QCOMPARE(made.has_value(), !link.isEmpty());
        if (made)
            QCOMPARE(made->toString(QUrl::FullyEncoded), link);
    }

    void saveRecords_data()
    {
        QTest::addColumn<UploadType>("type");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("inspiration stored") << UploadType::inspiration << true << "inspiration"
                                            << QStringList{"upload_flow_saved", "sample_uploaded"};
        QTest::newRow("inspiration failed") << UploadType::inspiration << false << "inspiration"
                                            << QStringList{"upload_flow_saved"};
        QTest::newRow("own work stored") << UploadType::portfolio << true << "portfolio"
                                         << QStringList{"upload_flow_saved", "portfolio_item_uploaded"};
    }

    void saveRecords()
    {
        QFETCH(UploadType, type);
        QFETCH(bool, saved);
        QFETCH(QString, destination);
        QFETCH(QStringList, events);
        Fixture f;
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        f.capture.setUploadVia(QStringLiteral("macos_batch"));
        f.capture.setState(State::choosing, image(Qt::red));
        f.capture.chooseUploadType(type);

        f.capture.logUploadFlowSaved(saved);
        Analytics::setClient(nullptr);
        QStringList names;
        for (const auto &c : analytics->captures())
            names.append(c.event);
        QCOMPARE(names, events);
        const QVariantMap flow = analytics->captures().first().properties;
        QCOMPARE(flow.value("destination").toString(), destination);
        QCOMPARE(flow.value("saved_count").toInt(), saved ? 1 : 0);
        QCOMPARE(flow.value("failed_count").toInt(), saved ? 0 : 1);
        QCOMPARE(flow.value("skipped_count").toInt(), 0);
        QCOMPARE(flow.value("image_count").toInt(), 1);
        QCOMPARE(flow.value("media").toString(), "image");
        QCOMPARE(flow.value("via").toString(), "macos_batch");
        if (saved) {
            const QVariantMap uploaded = analytics->captures().last().properties;
            QCOMPARE(uploaded.value("count").toInt(), 1);
            QCOMPARE(uploaded.value("via").toString(), "macos_batch");
            QCOMPARE(uploaded.value("media").toString(), "image");
        }
    }

    void uploadCommitGuardsOneSave()
    {
        UploadCommit commit;
        const QUuid id = commit.referenceID();
        QVERIFY(!commit.isSaving());
        QVERIFY(!commit.referenceWasSaved());
        QVERIFY(commit.beginSave());
        const auto second = commit.beginSave();
        QVERIFY(!second);
        QCOMPARE(second.error(), UploadCommit::Failure::alreadySaving);
        QVERIFY(commit.isSaving());

        commit.markReferenceSaved();
        commit.endSave();
        QVERIFY(!commit.isSaving());
        QVERIFY(commit.beginSave());
        commit.endSave();
        QVERIFY(commit.referenceWasSaved()); // never goes back
        QCOMPARE(commit.referenceID(), id);
        QVERIFY(UploadCommit().referenceID() != id);
    }
};

QTEST_MAIN(TestCaptureManager)
#include "tst_capturemanager.moc"
