// The token review editor's footer: the save into the library or a portfolio project,
// "Analyze again" and "Cancel".
#include "TokenReviewModel.h"

#include "AuthManager.h"
#include "CloudSyncService.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "NotingStep.h"
#include "PortfolioService.h"
#include "ProfileURL.h"
#include "TextTrim.h"
#include "UuidText.h"
#include "VisionError.h"

#include <QCoroFuture>
#include <QtConcurrent>

// One portfolio save: what it stores and for whom, fixed when the button is pressed.
struct TokenReviewModel::PortfolioSave
{
    QPointer<CaptureManager> manager;
    std::weak_ptr<UploadCommit> upload;
    QPointer<PortfolioService> service;
    PortfolioProject project;
    QUuid imageID;
    QImage screenshot;
    QString title;
    QString description;
    QString category;
    DesignTokens tokens;
    QStringList tags;
    bool isPublic = false;
    QUuid user;
};

namespace {

std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QString TokenReviewModel::imageEncodingFailedMessage()
{
    return message(VisionError::imageEncodingFailed());
}

std::optional<QUrl> TokenReviewModel::portfolioShareURL(const QString &username, const QUuid &itemID)
{
    const QUrl profile = ProfileURL::forUsername(username);
    if (!profile.isValid())
        return std::nullopt;
    const QUrl link = QUrl::fromEncoded(profile.toEncoded() + "/portfolio/" + UuidText::lower(itemID).toLatin1(),
                                        QUrl::StrictMode);
    return link.isValid() ? std::optional<QUrl>(link) : std::nullopt;
}

// MARK: Derived state

bool TokenReviewModel::isSaving() const
{
    return m_isSavingPortfolio || (m_manager && m_manager->isSavingCapture());
}

bool TokenReviewModel::isSaveDisabled() const
{
    if (isPortfolio() && !m_manager->selectedPortfolioProject())
        return true;
    return isSaving();
}

QString TokenReviewModel::saveLabel() const
{
    if (isSaving())
        return QStringLiteral("Saving…");
    return isPortfolio() ? QStringLiteral("Save to project") : QStringLiteral("Save to library");
}

QString TokenReviewModel::saveError() const
{
    if (m_portfolioSaveError)
        return *m_portfolioSaveError;
    return m_manager ? m_manager->captureSaveErrorText() : QString();
}

void TokenReviewModel::setIsSavingPortfolio(bool saving)
{
    if (m_isSavingPortfolio == saving)
        return;
    m_isSavingPortfolio = saving;
    Q_EMIT savingChanged();
}

void TokenReviewModel::setPortfolioSaveError(const std::optional<QString> &message)
{
    if (m_portfolioSaveError == message)
        return;
    m_portfolioSaveError = message;
    Q_EMIT savingChanged();
}

std::optional<QUuid> TokenReviewModel::signedInUser() const
{
    const AuthManager *auth = m_manager ? m_manager->authManager() : nullptr;
    const std::optional<AuthUser> user = auth ? auth->currentUser() : std::nullopt;
    return user ? UuidText::parse(user->id) : std::nullopt;
}

// MARK: Operations

void TokenReviewModel::save()
{
    if (!m_manager || isSaveDisabled())
        return;
    if (isPortfolio())
        saveToPortfolio();
    else
        saveToLibrary();
}

void TokenReviewModel::saveToLibrary()
{
    if (m_manager->state() != CaptureManager::CaptureState::reviewing)
        return;
    const QString name = TextTrim::spacesAndTabs(m_name);
    CaptureManager::Review review;
    review.name = name.isEmpty() ? QStringLiteral("Untitled") : name;
    review.category = m_selectedCategory;
    review.tokens = m_tokens;
    review.note = unlessEmpty(TextTrim::spacesAndTabs(m_note));
    review.tags = m_tags;
    review.projectID = m_selectedProjectID;
    review.isPublic = m_isPublic;
    m_manager->updateReview(review);
    // The application's export writes the skill files into ~/.agents/skills/vorla,
    // ~/.claude/skills/vorla and ~/.cursor/skills/vorla as the settings choose.
    m_manager->setSelectedCollectionIdsForSave(m_selectedCollectionIds);
    m_manager->saveCapture(m_manager->skillExport, cloudSyncService()); // the manager's state and error sentence show the outcome
}

void TokenReviewModel::saveToPortfolio()
{
    if (m_isSavingPortfolio)
        return;
    const std::optional<PortfolioProject> project = m_manager->selectedPortfolioProject();
    if (!project)
        return;
    const std::optional<QUuid> user = signedInUser();
    if (!user)
        return;
    setIsSavingPortfolio(true);
    m_manager->setIsSavingCapture(true);
    setPortfolioSaveError(std::nullopt);

    auto run = std::make_shared<PortfolioSave>();
    run->manager = m_manager;
    run->upload = m_manager->uploadCommit();
    run->service = portfolioService();
    run->project = *project;
    run->imageID = m_manager->uploadCommit() ? m_manager->uploadCommit()->referenceID() : QUuid::createUuid();
    run->screenshot = m_manager->screenshot();
    run->title = TextTrim::spacesAndTabs(m_name);
    run->description = TextTrim::spacesAndTabs(m_note);
    run->category = m_selectedCategory;
    run->tokens = m_tokens;
    run->tags = m_tags;
    run->isPublic = m_isPublic;
    run->user = *user;
    runPortfolioSave(QPointer<TokenReviewModel>(this), run);
}

QCoro::Task<> TokenReviewModel::runPortfolioSave(QPointer<TokenReviewModel> self, std::shared_ptr<PortfolioSave> run)
{
    const QImage image = run->screenshot;
    QFuture<QByteArray> encoding = QtConcurrent::run([image] { return CaptureManager::pngData(image); });
    const QByteArray png = co_await encoding;

    std::optional<QString> failure;
    if (png.isEmpty()) {
        failure = imageEncodingFailedMessage();
    } else if (!run->service) {
        failure = QString();
    } else {
        const std::optional<QString> title = unlessEmpty(run->title);
        const std::optional<QString> description = unlessEmpty(run->description);
        const std::optional<DesignTokens> tokens = run->tokens;
        const PortfolioService::Result<PortfolioItem> added = co_await run->service->addItem(
            run->project, run->imageID, png, title, description, run->category, tokens, run->tags, run->isPublic);
        if (added && self)
            self->finishPortfolioSave(*run, *added);
        else if (!added)
            failure = added.error().message();
    }

    if (self) {
        self->setIsSavingPortfolio(false);
        if (failure && !failure->isEmpty())
            self->setPortfolioSaveError(failure);
    }
    // The capture manager's flag belongs to this upload only: a flow reset or restarted
    // meanwhile keeps whatever runs there now.
    if (isCurrentUpload(*run))
        run->manager->setIsSavingCapture(false);
}

bool TokenReviewModel::isCurrentUpload(const PortfolioSave &run)
{
    const std::shared_ptr<UploadCommit> upload = run.upload.lock();
    return run.manager && upload && run.manager->uploadCommit() == upload;
}

void TokenReviewModel::finishPortfolioSave(const PortfolioSave &run, const PortfolioItem &item)
{
    if (signedInUser() != run.user || !isCurrentUpload(run))
        return;
    setIsSavingPortfolio(false);
    m_notifications->post(LibraryNotifications::libraryProjectsDidChange);
    const QString username = m_manager->authManager() ? m_manager->authManager()->username() : QString();
    const std::optional<QUrl> link
        = run.isPublic && !username.isEmpty() ? portfolioShareURL(username, item.id) : std::nullopt;
    const QString name = run.title.isEmpty() ? QStringLiteral("Untitled") : run.title;
    m_manager->setSaved(run.screenshot, CaptureManager::Saved{name, item.id, link});
}

void TokenReviewModel::analyzeAgain()
{
    if (m_manager && !isSaving())
        m_manager->analyzeAgain();
}

void TokenReviewModel::cancel()
{
    if (m_manager && !isSaving())
        m_manager->closeFlow();
}
