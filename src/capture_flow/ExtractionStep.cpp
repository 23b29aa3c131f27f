#include "ExtractionStep.h"

#include "CaptureManagerBinding.h"
#include "Analytics.h"
#include "AuthManager.h"
#include "BackendConnection.h"
#include "KeychainStore.h"
#include "VisionService.h"

namespace {

QCoro::Task<std::optional<QString>> storedOpenAIKey()
{
    std::optional<QString> key = co_await KeychainStore::shared().loadOpenAIKey();
    co_return key;
}

QCoro::Task<VisionResult<DesignTokens>> analyzeWithVisionService(QImage image, std::optional<QString> key)
{
    VisionService vision(&backendClient());
    VisionResult<DesignTokens> tokens = co_await vision.extractByRoute(std::move(image), std::move(key));
    co_return tokens;
}

} // namespace

ExtractionStep::ExtractionStep(QObject *parent)
    : QObject(parent)
    , m_loadKey(storedOpenAIKey)
    , m_analyze(analyzeWithVisionService)
{
}

void ExtractionStep::setCaptureManager(CaptureManager *manager)
{
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (manager)
        connect(manager, &CaptureManager::extractionErrorChanged, this, &ExtractionStep::errorChanged);
    Q_EMIT captureManagerChanged();
    Q_EMIT errorChanged();
}

QString ExtractionStep::statusText()
{
    return QStringLiteral("Analyzing design...");
}

bool ExtractionStep::hasError() const
{
    return m_manager && m_manager->extractionError().has_value();
}

QString ExtractionStep::errorText() const
{
    return m_manager ? m_manager->extractionErrorText() : QString();
}

void ExtractionStep::setKeyLoader(KeyLoader loader)
{
    m_loadKey = loader ? std::move(loader) : KeyLoader(storedOpenAIKey);
}

void ExtractionStep::setAnalyzer(Analyzer analyzer)
{
    m_analyze = analyzer ? std::move(analyzer) : Analyzer(analyzeWithVisionService);
}

std::optional<QUuid> ExtractionStep::signedInUser(const CaptureManager &manager)
{
    const AuthManager *auth = manager.authManager();
    const std::optional<AuthUser> user = auth ? auth->currentUser() : std::nullopt;
    const QUuid id = user ? QUuid::fromString(user->id) : QUuid();
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

void ExtractionStep::startAnalysis()
{
    if (!m_manager)
        return;
    const std::optional<QUuid> user = signedInUser(*m_manager);
    if (!user)
        return;
    const std::optional<QUuid> requestID = m_manager->beginExtraction();
    if (!requestID)
        return;
    const QImage image = m_manager->screenshot();
    const Subject subject{*requestID, *user, m_manager->uploadCommit(), image.cacheKey()};
    runAnalysis(m_manager, image, subject, m_loadKey, m_analyze);
}

bool ExtractionStep::isCurrent(const CaptureManager &manager, const Subject &subject)
{
    const std::shared_ptr<UploadCommit> upload = subject.upload.lock();
    return signedInUser(manager) == subject.userID && manager.extractionGate().requestID == subject.requestID
           && upload && manager.uploadCommit() == upload && manager.screenshot().cacheKey() == subject.imageKey;
}

QCoro::Task<> ExtractionStep::runAnalysis(QPointer<CaptureManager> manager, QImage image, Subject subject,
                                          KeyLoader loadKey, Analyzer analyze)
{
    const std::optional<QString> key = co_await loadKey();
    const bool ownKey = key && !key->isEmpty();
    const VisionResult<DesignTokens> tokens = co_await analyze(std::move(image), key);
    if (!manager)
        co_return;
    const QUuid requestID = subject.requestID;
    const bool current = isCurrent(*manager, subject);
    if (current && tokens) {
        manager->showReview(*tokens);
        Analytics::track(AnalyticsEvent::extractionCompleted, {{QStringLiteral("has_byok"), ownKey}});
    } else if (current && !tokens.error().isCancelled()) {
        manager->setExtractionError(tokens.error().message());
    }
    manager->finishExtraction(requestID);
}

void ExtractionStep::retry()
{
    if (!m_manager)
        return;
    if (m_manager->extractionError())
        m_manager->setExtractionError(std::nullopt);
    startAnalysis();
}

void ExtractionStep::continueWithoutAnalysis()
{
    if (!m_manager)
        return;
    DesignTokens tokens = DesignTokens::empty();
    tokens.analysisDeferred = true;
    m_manager->showReview(tokens);
}

void ExtractionStep::cancel()
{
    if (m_manager)
        m_manager->closeFlow();
}
