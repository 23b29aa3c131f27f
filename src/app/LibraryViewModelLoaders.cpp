// The main window's loads: the portfolio projects, the selected collection and the library
// refresh. A load applies its result only while it is still the newest (portfolio) or its
// collection still the selected one, and only while the window lives.

#include "LibraryViewModel.h"

#include "CollectionService.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "PortfolioService.h"
#include "SavedSamplesService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLibraryWindow, "vorla.app.library")

// MARK: Portfolio

void LibraryViewModel::reloadPortfolioProjects()
{
    m_isLoadingPortfolio = m_portfolioProjects.isEmpty();
    m_portfolioError.reset();
    m_portfolioRequestID = QUuid::createUuid();
    Q_EMIT portfolioChanged();
    loadPortfolioProjects(m_portfolioRequestID);
}

QCoro::Task<> LibraryViewModel::loadPortfolioProjects(QUuid requestID)
{
    if (!m_portfolioService)
        co_return;
    const QPointer<LibraryViewModel> self(this);
    const auto result = co_await m_portfolioService->fetchProjects();
    if (!self || m_portfolioRequestID != requestID)
        co_return;
    if (result) {
        m_portfolioProjects = *result;
    } else if (!result.error().isCancelled()) { // an account change ends the load quietly
        qCInfo(lcLibraryWindow) << "Portfolio load failed:" << result.error().message();
        m_portfolioError = portfolioErrorMessage;
    }
    m_isLoadingPortfolio = false;
    Q_EMIT portfolioChanged();
    notifyPage();
}

// MARK: Selected collection

void LibraryViewModel::restartCollectionTask()
{
    if (!m_appeared)
        return;
    m_collectionTask.cancel();
    m_collectionTask = CancelToken::create();
    collectionTask(m_collectionTask);
}

QCoro::Task<> LibraryViewModel::collectionTask(CancelToken token)
{
    if (m_captureManager && !isSelected(SidebarItem::upload))
        m_captureManager->setInitialCollectionId(m_selectedCollectionID);
    co_await loadSelectedCollection(token);
}

QCoro::Task<> LibraryViewModel::loadSelectedCollection(CancelToken token)
{
    if (assign(m_collectionError, std::optional<QString>(), &LibraryViewModel::collectionErrorChanged))
        notifyPage();
    if (!m_selectedCollectionID) {
        setSelectedCollection(std::nullopt);
        co_return;
    }
    if (!m_collectionService)
        co_return;
    const QUuid id = *m_selectedCollectionID;
    const QPointer<LibraryViewModel> self(this);
    const auto result = co_await m_collectionService->fetchCollection(id);
    if (!self || token.isCancelled() || m_selectedCollectionID != id)
        co_return;
    if (result) {
        setSelectedCollection(*result);
        co_return;
    }
    if (result.error().isCancelled())
        co_return;
    qCInfo(lcLibraryWindow) << "Collection load failed:" << result.error().message();
    if (assign(m_collectionError, std::optional<QString>(collectionErrorMessage), &LibraryViewModel::collectionErrorChanged))
        notifyPage();
}

void LibraryViewModel::retryCollection()
{
    loadSelectedCollection();
}

// MARK: Library refresh

QCoro::Task<> LibraryViewModel::refreshLibraryData()
{
    const QPointer<LibraryViewModel> self(this);
    if (m_savedSamplesService) {
        co_await m_savedSamplesService->refresh();
        if (!self)
            co_return;
    }
    if (m_libraryService) {
        const QList<Sample> samples = m_libraryStore ? m_libraryStore->samples() : QList<Sample>();
        const QList<SavedSample> saves = m_savedSamplesService ? m_savedSamplesService->savedSamples() : QList<SavedSample>();
        co_await m_libraryService->refreshCounts(samples, saves);
        if (!self)
            co_return;
    }
    reloadPortfolioProjects();
}

void LibraryViewModel::startRefreshLibraryData()
{
    refreshLibraryData();
}
