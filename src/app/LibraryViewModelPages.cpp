// The main window's page host: which page shows for the selection, its title, the
// first-session actions, opening a reference page and leaving the upload page.

#include "LibraryViewModel.h"

#include "AlertPresenter.h"
#include "Analytics.h"
#include "FirstSessionJourney.h"
#include "InboxStore.h"
#include "LibraryStore.h"
#include "PortfolioLibraryItem.h"
#include "ReferenceStore.h"
#include "UuidText.h"

namespace {

using Stage = FirstSessionProgress::Stage;

QVariant idValue(const std::optional<QUuid> &id)
{
    return id ? UuidText::upper(*id) : QString();
}

PageContent page(PageContent::Page kind, QVariantMap arguments = {})
{
    PageContent content;
    content.page = kind;
    content.arguments = std::move(arguments);
    return content;
}

QString titleOf(SidebarItem::Case itemCase)
{
    switch (itemCase) {
    case SidebarItem::myVorla:
        return QStringLiteral("My Vorla");
    case SidebarItem::discover:
        return QStringLiteral("Discover");
    case SidebarItem::aiTools:
        return QStringLiteral("AI tools");
    case SidebarItem::judgment:
        return QStringLiteral("Design Judgment");
    case SidebarItem::rate:
        return QStringLiteral("Rate");
    case SidebarItem::favorites:
        return QStringLiteral("Favorites");
    case SidebarItem::saved:
        return QStringLiteral("Bookmarked");
    case SidebarItem::archived:
        return QStringLiteral("Archived");
    case SidebarItem::settings:
        return QStringLiteral("Settings");
    case SidebarItem::upload:
        return QStringLiteral("Upload");
    case SidebarItem::notifications:
        return QStringLiteral("Notifications");
    case SidebarItem::people:
        return QStringLiteral("Find people");
    case SidebarItem::annotations:
        return QStringLiteral("Annotations");
    case SidebarItem::library:
    case SidebarItem::category:
    case SidebarItem::customCategory:
    case SidebarItem::project:
        break;
    }
    return {};
}

QString tabTitle(LibraryTab::Value tab)
{
    switch (tab) {
    case LibraryTab::allSaves:
        return QStringLiteral("All saves");
    case LibraryTab::collections:
        return QStringLiteral("Collections");
    case LibraryTab::portfolio:
        return QStringLiteral("Portfolio");
    }
    return {};
}

} // namespace

void LibraryViewModel::notifyPage()
{
    Q_EMIT pageChanged();
}

bool LibraryViewModel::isFullPage() const
{
    return m_selectedSidebar && m_selectedSidebar->isFullPage();
}

PageContent LibraryViewModel::pageContent() const
{
    const std::optional<FirstSessionProgress> progress =
        m_firstSessionJourney ? m_firstSessionJourney->progress() : std::nullopt;
    const auto stageIs = [&progress](Stage stage) { return progress && progress->stage == stage; };
    const SidebarItem::Case item = m_selectedSidebar ? m_selectedSidebar->itemCase() : SidebarItem::library;
    const bool selected = m_selectedSidebar.has_value();

    if (selected && item == SidebarItem::upload) {
        return page(PageContent::UploadPageView,
                    {{QStringLiteral("isIntroduction"), stageIs(Stage::upload)},
                     {QStringLiteral("introductoryRatingCount"), progress ? progress->ratingCount : 0}});
    }
    if (selected && item == SidebarItem::settings)
        return page(PageContent::SettingsView, {{QStringLiteral("page"), m_settingsPage}});
    if (selected && item == SidebarItem::rate) {
        QObject *introduction = stageIs(Stage::swiping) ? m_firstSessionJourney.data() : nullptr;
        return page(PageContent::RateView, {{QStringLiteral("introduction"), QVariant::fromValue(introduction)}});
    }
    if (selected && item == SidebarItem::notifications) {
        QObject *inbox = &InboxStore::shared();
        return page(PageContent::NotificationsPage, {{QStringLiteral("inbox"), QVariant::fromValue(inbox)}});
    }
    if (selected && item == SidebarItem::people)
        return page(PageContent::FindPeoplePage);
    if (selected && item == SidebarItem::annotations)
        return page(PageContent::AnnotationsPage);
    if (selected && item == SidebarItem::judgment)
        return page(PageContent::DesignJudgmentView);
    if (selected && item == SidebarItem::aiTools)
        return page(PageContent::AIToolsView);
    if (selected && item == SidebarItem::discover)
        return page(PageContent::DiscoverView);
    if (selected && item == SidebarItem::myVorla)
        return page(PageContent::VorlaProfileView);
    if (selected && item == SidebarItem::library)
        return libraryPageContent();
    return page(PageContent::LibraryDetail, {{QStringLiteral("sampleID"), idValue(m_selectedSampleID)}});
}

// The rows of the library item: the open collection, the portfolio, a bookmarked design, or
// one of the user's own designs.
PageContent LibraryViewModel::libraryPageContent() const
{
    if (m_libraryTab == LibraryTab::collections && isCollectionLoaded()) {
        PageContent content = page(PageContent::CollectionDetailView,
                                   {{QStringLiteral("collection"), QVariant::fromValue(*m_selectedCollection)},
                                    {QStringLiteral("collectionName"), m_selectedCollection->name},
                                    {QStringLiteral("searchQuery"), m_searchText}});
        content.identity = UuidText::upper(m_selectedCollection->id);
        return content;
    }
    if (m_libraryTab == LibraryTab::portfolio) {
        const QList<PortfolioLibraryItem> items =
            m_selectedPortfolioProjectID ? PortfolioLibraryItem::items(m_portfolioProjects, *m_selectedPortfolioProjectID)
                                         : QList<PortfolioLibraryItem>();
        return page(PageContent::PortfolioItemDetail, {{QStringLiteral("itemID"), idValue(m_selectedPortfolioID)},
                                                       {QStringLiteral("items"), QVariant::fromValue(items)},
                                                       {QStringLiteral("itemCount"), int(items.size())}});
    }
    if (m_selectedBookmarkedID)
        return page(PageContent::SavedSampleDetail, {{QStringLiteral("savedSampleID"), idValue(m_selectedBookmarkedID)}});
    return page(PageContent::LibraryDetail, {{QStringLiteral("sampleID"), idValue(m_selectedSampleID)}});
}

QString LibraryViewModel::pageTitle() const
{
    if (!m_selectedSidebar)
        return QStringLiteral("Vorla");
    switch (m_selectedSidebar->itemCase()) {
    case SidebarItem::category:
    case SidebarItem::customCategory:
        return m_selectedSidebar->categoryName();
    case SidebarItem::project: {
        const std::optional<Project> project =
            m_libraryStore ? m_libraryStore->project(*m_selectedSidebar->projectUuid()) : std::nullopt;
        return project ? project->name : QStringLiteral("Project");
    }
    case SidebarItem::library:
        return libraryTitle();
    default:
        return titleOf(m_selectedSidebar->itemCase());
    }
}

QString LibraryViewModel::libraryTitle() const
{
    if (m_libraryTab == LibraryTab::collections && isCollectionLoaded())
        return m_selectedCollection->name;
    if (m_libraryTab == LibraryTab::portfolio && m_selectedPortfolioProjectID) {
        for (const PortfolioProject &project : m_portfolioProjects) {
            if (project.id == *m_selectedPortfolioProjectID)
                return project.title;
        }
    }
    return tabTitle(m_libraryTab);
}

QString LibraryViewModel::windowTitle() const
{
    return m_reference ? m_reference->title() : pageTitle();
}

LibraryViewModel::CollectionPane LibraryViewModel::collectionPane() const
{
    if (!isSelected(SidebarItem::library) || m_libraryTab != LibraryTab::collections || !m_selectedCollectionID
        || isCollectionLoaded())
        return NoCollectionPane;
    return m_collectionError ? CollectionFailed : CollectionLoading;
}

// MARK: First-session actions

void LibraryViewModel::skipUploadIntroduction()
{
    if (m_firstSessionJourney && m_firstSessionJourney->progress()) {
        FirstSessionProgress progress = *m_firstSessionJourney->progress();
        progress.stage = Stage::complete;
        m_firstSessionJourney->setProgress(progress);
        m_firstSessionJourney->save();
    }
    select(SidebarItem::myVorla);
}

void LibraryViewModel::continueRatingIntroduction()
{
    if (m_firstSessionJourney && m_firstSessionJourney->progress()) {
        FirstSessionProgress progress = *m_firstSessionJourney->progress();
        progress.stage = Stage::upload;
        m_firstSessionJourney->setProgress(progress);
        m_firstSessionJourney->save();
    }
    if (m_captureManager)
        m_captureManager->prepareNewUpload(std::nullopt, std::nullopt);
    select(SidebarItem::upload);
}

// MARK: Reference page and upload page

void LibraryViewModel::openReference(const ReferenceEntry &entry)
{
    Analytics::track(AnalyticsEvent::referenceOpened, {{QStringLiteral("origin"), entry.origin},
                                                       {QStringLiteral("motion"), entry.motionVersion.has_value()}});
    const Place base = m_reference && m_referenceBase ? *m_referenceBase : currentPlace().withoutReference();
    presentReference(entry, base);
}

void LibraryViewModel::leaveUpload()
{
    if (const std::optional<Place> &last = m_history->lastPlace())
        restorePlace(*last);
    else
        select(SidebarItem::library);
}

LibraryViewModel::LeaveUploadStep LibraryViewModel::leaveUploadStep(CaptureManager::CaptureState state)
{
    switch (state) {
    case CaptureManager::CaptureState::idle:
        return LeaveUploadStep::leave;
    case CaptureManager::CaptureState::saved:
        return LeaveUploadStep::openSavedDesign;
    default:
        return LeaveUploadStep::confirm;
    }
}

void LibraryViewModel::requestLeaveUpload()
{
    const auto state = m_captureManager ? m_captureManager->state() : CaptureManager::CaptureState::idle;
    switch (leaveUploadStep(state)) {
    case LeaveUploadStep::leave:
        leaveUpload();
        break;
    case LeaveUploadStep::openSavedDesign:
        // The capture flow returns to idle (so the next capture can start) and the library
        // shows the saved design.
        if (m_captureManager)
            m_captureManager->openSavedInLibrary();
        if (isSelected(SidebarItem::upload))
            select(SidebarItem::library);
        break;
    case LeaveUploadStep::confirm:
        setConfirmDiscardUpload(true);
        break;
    }
}

void LibraryViewModel::discardUpload()
{
    if (m_captureManager)
        m_captureManager->closeFlow();
    leaveUpload();
}

QCoro::Task<> LibraryViewModel::askToLeaveUpload()
{
    const QPointer<LibraryViewModel> self(this);
    AlertPresenter::Alert alert;
    alert.title = QStringLiteral("Leave this upload?");
    alert.message = QStringLiteral("Your unsaved image and edits will be discarded.");
    alert.buttons = {{QStringLiteral("Keep editing"), AlertPresenter::Cancel},
                     {QStringLiteral("Discard upload"), AlertPresenter::Destructive}};
    const int choice = co_await m_alerts->ask(std::move(alert));
    if (!self)
        co_return;
    setConfirmDiscardUpload(false);
    if (choice == 1)
        discardUpload();
}
