// The capture panel's step bookkeeping and the share prompt's link, copy and "Done".
#include "CaptureFlowFixture.h"
#include "CaptureFlowModel.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "RecordingPasteboard.h"
#include "SharePromptStep.h"

#include <QSignalSpy>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;

namespace {

CaptureManager::Saved savedDesign(const std::optional<QUrl> &shareLink)
{
    return {QStringLiteral("Checkout"), QUuid(QStringLiteral("{6f1c2d3e-0000-4000-8000-0000000000aa}")), shareLink};
}

const QUrl shareLink(QStringLiteral("https://vorla.example/ann/6f1c2d3e-0000-4000-8000-0000000000aa"));

} // namespace

class TestCaptureFlowSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepFollowsTheState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<CaptureFlowModel::StepKind>("kind");
        using Kind = CaptureFlowModel::StepKind;
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hasScreenshot");
        QTest::newRow("idle") << State::idle << Kind::None << 0 << false;
        QTest::newRow("selecting") << State::selecting << Kind::None << 0 << false;
        QTest::newRow("choosing") << State::choosing << Kind::Chooser << 0 << true;
        QTest::newRow("noting") << State::noting << Kind::Noting << 1 << true;
        QTest::newRow("extracting") << State::extracting << Kind::Extracting << 2 << true;
        QTest::newRow("reviewing") << State::reviewing << Kind::Reviewing << 2 << true;
        QTest::newRow("saved") << State::saved << Kind::Saved << 3 << true;
    }

    void stepFollowsTheState()
    {
        QFETCH(State, state);
        QFETCH(CaptureFlowModel::StepKind, kind);
        QFETCH(int, index);
        QFETCH(bool, hasScreenshot);
        ManagerFixture f;
        CaptureFlowModel flow;
        flow.setCaptureManager(f.capture.get());
        f.capture->setState(state, picture());
        QCOMPARE(flow.stepKind(), kind);
        QCOMPARE(flow.stepIndex(), index);
        QCOMPARE(flow.hasScreenshot(), hasScreenshot);
        QCOMPARE(flow.screenshotSize(), hasScreenshot ? QSize(320, 200) : QSize(0, 0));
        QCOMPARE(CaptureFlowModel::stepLabels(), (QStringList{"Type", "Note", "Review", "Done"}));
    }

    // The step's view is rebuilt for another kind of step or another upload, never for a new
    // payload of the same step.
    void stepKeyChangesOnlyForAnotherStepOrUpload()
    {
        ManagerFixture f;
        CaptureFlowModel flow;
        flow.setCaptureManager(f.capture.get());
        QSignalSpy keys(&flow, &CaptureFlowModel::stepKeyChanged);

        f.capture->setExtracting(picture(), QStringLiteral("calm"));
        f.capture->showReview(DesignTokens{});
        const QString reviewing = flow.stepKey();
        keys.clear();
        CaptureManager::Review edited = f.capture->review();
        edited.name = QStringLiteral("Renamed");
        f.capture->setReviewing(picture(Qt::red), edited); // a save writing the review back
        QCOMPARE(keys.size(), 0);
        QCOMPARE(flow.stepKey(), reviewing);

        f.capture->setSaved(picture(), savedDesign(std::nullopt));
        QCOMPARE(keys.size(), 1);
        f.capture->openSavedInLibrary();
        QCOMPARE(flow.stepKind(), CaptureFlowModel::StepKind::None);

        // Two uploads in a row that both start at the noting step.
        f.capture->prepareNewUpload(std::nullopt, std::nullopt);
        f.capture->setState(State::noting, picture());
        const QString first = flow.stepKey();
        f.capture->closeFlow();
        f.capture->prepareNewUpload(std::nullopt, std::nullopt);
        f.capture->setState(State::noting, picture(Qt::blue));
        QCOMPARE(flow.stepKind(), CaptureFlowModel::StepKind::Noting);
        QVERIFY(flow.stepKey() != first);
    }

    void subtitleAndButtonsFollowTheLink_data()
    {
        QTest::addColumn<std::optional<QUrl>>("shareURL");
        QTest::addColumn<bool>("hasLink");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("public") << std::optional<QUrl>(shareLink) << true
                                << "Your reference is saved. Share it with a link.";
        QTest::newRow("private or no username") << std::optional<QUrl>() << false
                                                << "Saved privately to your Vorla account.";
    }

    void subtitleAndButtonsFollowTheLink()
    {
        QFETCH(std::optional<QUrl>, shareURL);
        QFETCH(bool, hasLink);
        QFETCH(QString, subtitle);
        ManagerFixture f;
        f.capture->setSaved(picture(), savedDesign(shareURL));
        SharePromptStep step(f.clock);
        step.setCaptureManager(f.capture.get());
        QCOMPARE(step.hasLink(), hasLink);
        QCOMPARE(step.subtitle(), subtitle);
        QCOMPARE(step.shareURL(), shareURL.value_or(QUrl()));
        QCOMPARE(step.savedName(), QStringLiteral("Checkout"));

        RecordingPasteboard pasteboard;
        step.copyLink();
        QCOMPARE(pasteboard.texts(), hasLink ? QStringList{shareLink.toString()} : QStringList());
        QCOMPARE(step.copied(), hasLink);
    }

    // Each copy schedules its own reset 2 s later; a second copy does not push the first
    // one's back.
    void copiedShowsForTwoSecondsFromTheFirstPress()
    {
        ManagerFixture f;
        f.capture->setSaved(picture(), savedDesign(shareLink));
        SharePromptStep step(f.clock);
        step.setCaptureManager(f.capture.get());
        RecordingPasteboard pasteboard;
        QCOMPARE(step.copyText(), QStringLiteral("Copy link"));
        QCOMPARE(step.copySymbol(), QStringLiteral("doc.on.doc"));

        step.copyLink();
        QCOMPARE(step.copyText(), QStringLiteral("Copied"));
        QCOMPARE(step.copySymbol(), QStringLiteral("checkmark"));
        f.clock.advance(1000);
        f.clock.flush();
        step.copyLink();
        f.clock.advance(999);
        f.clock.flush();
        QVERIFY(step.copied());
        f.clock.advance(1);
        f.clock.flush();
        QVERIFY(!step.copied());
        QCOMPARE(step.copyText(), QStringLiteral("Copy link"));
        QCOMPARE(step.copySymbol(), QStringLiteral("doc.on.doc"));

        QSignalSpy changes(&step, &SharePromptStep::copiedChanged);
        f.clock.advance(1000); // the second press's reset
        f.clock.flush();
        QCOMPARE(changes.size(), 0);
        QCOMPARE(pasteboard.texts(), (QStringList{shareLink.toString(), shareLink.toString()}));
    }

    void aResetAfterTheStepIsGoneChangesNothing()
    {
        ManagerFixture f;
        f.capture->setSaved(picture(), savedDesign(shareLink));
        RecordingPasteboard pasteboard;
        auto step = std::make_unique<SharePromptStep>(f.clock);
        step->setCaptureManager(f.capture.get());
        step->copyLink();
        step.reset();
        f.clock.advance(2000);
        f.clock.flush();
        QCOMPARE(pasteboard.texts().size(), 1);
    }

    void doneEndsTheFlowAndOpensOwnWorkInTheLibrary_data()
    {
        QTest::addColumn<bool>("portfolio");
        QTest::newRow("inspiration") << false;
        QTest::newRow("own work") << true;
    }

    void doneEndsTheFlowAndOpensOwnWorkInTheLibrary()
    {
        QFETCH(bool, portfolio);
        ManagerFixture f;
        PortfolioProject project;
        project.id = QUuid::createUuid();
        project.title = QStringLiteral("Shots");
        f.capture->prepareNewUpload(std::nullopt, portfolio ? std::optional(project) : std::nullopt);
        f.capture->setSaved(picture(), savedDesign(std::nullopt));
        QList<QVariant> requests;
        f.notifications.observe(LibraryNotifications::openLibraryWithFilter, this,
                                [&requests](const QVariant &object) { requests.append(object); });
        SharePromptStep step(f.clock);
        step.setCaptureManager(f.capture.get());
        step.done();
        QCOMPARE(f.capture->state(), State::idle);
        QCOMPARE(requests.size(), portfolio ? 1 : 0);
        if (portfolio) {
            const auto request = requests.first().value<LibraryNavigationRequest>();
            QCOMPARE(request.portfolioProjectID, std::optional<QUuid>(project.id));
            QCOMPARE(request.portfolioItemID, std::optional<QUuid>(savedDesign(std::nullopt).sampleID));
        }
    }
};

QTEST_MAIN(TestCaptureFlowSteps)
#include "tst_captureflowsteps.moc"
