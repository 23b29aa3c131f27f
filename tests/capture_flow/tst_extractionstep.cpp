// The extraction step: one analysis at a time, its outcome applied only to the flow and the
// account that started it, and the ways on after a failure.
#include "PendingWork.h"
#include "AccountFixture.h"
#include "Analytics.h"
#include "CaptureFlowFixture.h"
#include "ExtractionStep.h"
#include "RecordingAnalyticsClient.h"

#include <QCoroSignal>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;

namespace {

// One analysis in flight: it ends when the test answers it.
class PendingAnalysis : public QObject
{
    Q_OBJECT

public:
    std::optional<QString> key;
    std::optional<VisionResult<DesignTokens>> result;

    void answer(VisionResult<DesignTokens> outcome)
    {
        result = std::move(outcome);
        Q_EMIT answered();
    }

Q_SIGNALS:
    void answered();
};

// Stands in for the key store and the vision service.
struct AnalysisDouble
{
    std::optional<QString> storedKey;
    std::vector<std::unique_ptr<PendingAnalysis>> runs;

    void install(ExtractionStep &step)
    {
        step.setKeyLoader([this]() { return loadKey(storedKey); });
        step.setAnalyzer([this](QImage, std::optional<QString> key) {
            runs.push_back(std::make_unique<PendingAnalysis>());
            PendingAnalysis *run = runs.back().get();
            run->key = key;
            return analyze(run);
        });
    }

    static QCoro::Task<std::optional<QString>> loadKey(std::optional<QString> key)
    {
        co_return key;
    }

    static QCoro::Task<VisionResult<DesignTokens>> analyze(PendingAnalysis *run)
    {
        co_await qCoro(run, &PendingAnalysis::answered);
        co_return *run->result;
    }
};

DesignTokens suggested(const QString &name)
{
    DesignTokens tokens;
    tokens.suggestedName = name;
    tokens.suggestedTags = QStringList{QStringLiteral("calm")};
    return tokens;
}

// A ready account, the capture manager at the extracting step, the step with its analysis
// double, and the analytics recorded.
struct Fixture : ManagerFixture
{
    Fixture()
        : account(true)
        , analytics(std::make_shared<RecordingAnalyticsClient>())
    {
        auth = account.startReady();
        capture->setAuthManager(auth);
        capture->setExtracting(picture(), QStringLiteral("calm"));
        step.setCaptureManager(capture.get());
        analysis.install(step);
        Analytics::setClient(analytics);
    }
    ~Fixture() { Analytics::setClient(nullptr); }

    PendingAnalysis *run(int index) const { return analysis.runs.at(index).get(); }
    bool settle(const std::function<bool()> &done) { return account.settle(done, 0); }
    // Lets the answered analyses resume.
    void answer(int index, VisionResult<DesignTokens> outcome)
    {
        run(index)->answer(std::move(outcome));
        PendingWork::finish();
    }

    QStringList events() const
    {
        QStringList out;
        for (const auto &c : analytics->captures())
            out.append(c.event);
        return out;
    }

    AccountTest::AccountFixture account;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    AuthManager *auth = nullptr;
    ExtractionStep step;
    AnalysisDouble analysis;
};

} // namespace

class TestExtractionStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void successOpensTheReviewAndRecordsTheRoute_data()
    {
        QTest::addColumn<std::optional<QString>>("storedKey");
        QTest::addColumn<bool>("hasByok");
        QTest::newRow("own key") << std::optional<QString>(" sk-own ") << true;
        QTest::newRow("empty key") << std::optional<QString>("") << false;
        QTest::newRow("no key") << std::optional<QString>() << false;
    }

    void successOpensTheReviewAndRecordsTheRoute()
    {
        QFETCH(std::optional<QString>, storedKey);
        QFETCH(bool, hasByok);
        Fixture f;
        QVERIFY(f.auth);
        f.analysis.storedKey = storedKey;
        f.step.startAnalysis();
        QCOMPARE(f.analysis.runs.size(), size_t(1));
        QCOMPARE(f.run(0)->key, storedKey); // the key as stored, untrimmed
        QVERIFY(f.capture->extractionGate().isBusy());

        f.answer(0, suggested(QStringLiteral("Checkout")));
        QVERIFY(f.settle([&f] { return f.capture->state() == State::reviewing; }));
        QCOMPARE(f.capture->review().name, QStringLiteral("Checkout"));
        QCOMPARE(f.capture->review().note, std::optional<QString>(QStringLiteral("calm")));
        QVERIFY(!f.capture->extractionGate().isBusy());
        QCOMPARE(f.events(), QStringList{"extraction_completed"});
        QCOMPARE(f.analytics->captures().first().properties.value("has_byok").toBool(), hasByok);
    }

    void aFailureShowsItsSentenceAndRecordsNothing()
    {
        Fixture f;
        f.step.startAnalysis();
        f.answer(0, std::unexpected(VisionFailure(VisionError::imageEncodingFailed())));
        QVERIFY(f.settle([&f] { return f.step.hasError(); }));
        QCOMPARE(f.step.errorText(), QStringLiteral("Failed to encode screenshot."));
        QCOMPARE(f.capture->state(), State::extracting);
        QVERIFY(!f.capture->extractionGate().isBusy());
        QVERIFY(f.events().isEmpty());

        // "Retry" clears the sentence at once and starts a new request.
        f.step.retry();
        QVERIFY(!f.step.hasError());
        QCOMPARE(f.analysis.runs.size(), size_t(2));
        QVERIFY(f.capture->extractionGate().isBusy());
        f.answer(1, std::unexpected(VisionFailure(VisionError::missingAPIKey())));
        QVERIFY(f.settle([&f] { return f.step.hasError(); }));
        QCOMPARE(f.step.errorText(), QStringLiteral("OpenAI API key not set."));
    }

    void continuingWithoutAnalysisGivesEmptyDeferredTokens()
    {
        Fixture f;
        f.capture->setExtractionError(QStringLiteral("Failed to encode screenshot."));
        f.step.continueWithoutAnalysis();
        QCOMPARE(f.capture->state(), State::reviewing);
        DesignTokens expected = DesignTokens::empty();
        expected.analysisDeferred = true;
        QCOMPARE(f.capture->review().tokens, expected);
        QCOMPARE(f.capture->review().note, std::optional<QString>(QStringLiteral("calm")));
        QVERIFY(!f.capture->extractionGate().isBusy());
        QVERIFY(f.analysis.runs.empty());
    }

    void aSecondStartWhileOneRunsIsRefused()
    {
        Fixture f;
        f.step.startAnalysis();
        ExtractionStep rebuilt; // the view made again
        rebuilt.setCaptureManager(f.capture.get());
        f.analysis.install(rebuilt);
        rebuilt.startAnalysis();
        QCOMPARE(f.analysis.runs.size(), size_t(1));
        f.answer(0, suggested(QStringLiteral("Checkout")));
        QVERIFY(f.settle([&f] { return f.capture->state() == State::reviewing; }));
    }

    void nobodySignedInStartsNothing()
    {
        ManagerFixture f;
        f.capture->setExtracting(picture(), std::nullopt);
        ExtractionStep step;
        step.setCaptureManager(f.capture.get());
        AnalysisDouble analysis;
        analysis.install(step);
        step.startAnalysis();
        QVERIFY(analysis.runs.empty());
        QVERIFY(!step.hasError());
        step.cancel();
        QCOMPARE(f.capture->state(), State::idle);
    }

    // Cancelled, then a new capture: the old outcome, arriving last, neither fills the new
    // review nor frees the new analysis's gate.
    void aStaleOutcomeAfterCloseAndRestartIsDropped_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }

    void aStaleOutcomeAfterCloseAndRestartIsDropped()
    {
        QFETCH(bool, succeeds);
        Fixture f;
        f.step.startAnalysis();
        f.step.cancel();
        QCOMPARE(f.capture->state(), State::idle);
        f.capture->prepareNewUpload(std::nullopt, std::nullopt);
        f.capture->setExtracting(picture(Qt::red), QStringLiteral("second"));
        f.step.startAnalysis();
        QCOMPARE(f.analysis.runs.size(), size_t(2));
        const std::optional<QUuid> second = f.capture->extractionGate().requestID;

        if (succeeds)
            f.answer(0, suggested(QStringLiteral("Old design")));
        else
            f.answer(0, std::unexpected(VisionFailure(VisionError::invalidResponse())));
        PendingWork::finish();
        QCOMPARE(f.capture->state(), State::extracting);
        QVERIFY(!f.step.hasError());
        QCOMPARE(f.capture->extractionGate().requestID, second);
        QVERIFY(f.events().isEmpty());

        f.answer(1, suggested(QStringLiteral("New design")));
        QVERIFY(f.settle([&f] { return f.capture->state() == State::reviewing; }));
        QCOMPARE(f.capture->review().name, QStringLiteral("New design"));
        QCOMPARE(f.capture->review().note, std::optional<QString>(QStringLiteral("second")));
    }

    // "Analyze again" from the review: the new analysis opens a new review with the old
    // note, unless the design was replaced while it ran.
    void aReanalysisAppliesOnlyToTheSameDesign_data()
    {
        QTest::addColumn<bool>("designChanged");
        QTest::newRow("same design") << false;
        QTest::newRow("design replaced") << true;
    }

    void aReanalysisAppliesOnlyToTheSameDesign()
    {
        QFETCH(bool, designChanged);
        Fixture f;
        f.step.continueWithoutAnalysis();
        f.capture->analyzeAgain();
        QCOMPARE(f.capture->state(), State::extracting);
        f.step.startAnalysis();
        QCOMPARE(f.analysis.runs.size(), size_t(1));
        if (designChanged)
            f.capture->setExtracting(picture(Qt::red), QStringLiteral("other"));

        f.answer(0, suggested(QStringLiteral("Second look")));
        PendingWork::finish();
        QVERIFY(!f.capture->extractionGate().isBusy());
        if (designChanged) {
            QCOMPARE(f.capture->state(), State::extracting);
            QVERIFY(f.events().isEmpty());
            return;
        }
        QVERIFY(f.settle([&f] { return f.capture->state() == State::reviewing; }));
        QCOMPARE(f.capture->review().name, QStringLiteral("Second look"));
        QCOMPARE(f.capture->review().note, std::optional<QString>(QStringLiteral("calm")));
    }

    void anOutcomeAfterSignOutIsDropped()
    {
        Fixture f;
        f.step.startAnalysis();
        const auto signedOut = AccountTest::launch(f.auth->signOut());
        QVERIFY(f.settle([&] { return *signedOut && !f.auth->currentUser(); }));
        f.answer(0, suggested(QStringLiteral("Checkout")));
        PendingWork::finish();
        QVERIFY(f.capture->state() != State::reviewing);
        QVERIFY(f.events().isEmpty());
    }
};

QTEST_MAIN(TestExtractionStep)
#include "tst_extractionstep.moc"
