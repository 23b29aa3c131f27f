#include "LibraryContentModel.h"

#include "CloudSyncService.h"
#include "LibraryStore.h"
#include "SavedSamplesService.h"
#include "ShortcutPreset.h"
#include "StorageURL.h"
#include "UuidText.h"

#include <QUrl>

#include <algorithm>

namespace {

using LibraryBindingSignal = void (LibraryWindowBindings::*)();

// The changes of the bindings the pane follows: these change a derived list…
constexpr LibraryBindingSignal libraryListInputs[] = {
    &LibraryWindowBindings::selectedCategoryFilterChanged, &LibraryWindowBindings::searchTextChanged,
    &LibraryWindowBindings::sortOrderChanged, &LibraryWindowBindings::portfolioChanged,
    &LibraryWindowBindings::selectedPortfolioProjectIDChanged};
// … and these only what the views show.
constexpr LibraryBindingSignal libraryViewInputs[] = {
    &LibraryWindowBindings::selectedSampleIDChanged, &LibraryWindowBindings::selectedBookmarkedIDChanged,
    &LibraryWindowBindings::selectedPortfolioIDChanged, &LibraryWindowBindings::selectedCollectionIDChanged,
    &LibraryWindowBindings::viewModeChanged, &LibraryWindowBindings::libraryTabChanged};

// The first three items' images in the "portfolio" bucket; an item without a path still
// counts towards the three.
QVariantList previewURLs(const PortfolioProject &project)
{
    QVariantList urls;
    const QList<PortfolioItem> items = project.items.value_or(QList<PortfolioItem>());
    for (qsizetype i = 0; i < std::min<qsizetype>(3, items.size()); ++i) {
        const std::optional<QUrl> url = StorageURL::publicURL(PortfolioLibraryItem::storageBucket, items[i].imagePath);
        if (url && url->isValid())
            urls.append(*url);
    }
    return urls;
}

} // namespace

LibraryContentModel::LibraryContentModel(QObject *parent)
    : QObject(parent)
    , m_entries(this)
    , m_samples(this)
{
    connect(this, &LibraryContentModel::bindingsChanged, this, &LibraryContentModel::updateSelectedRows);
}

void LibraryContentModel::setLibraryStore(LibraryStore *store)
{
    if (m_libraryStore == store)
        return;
    m_libraryStore = store;
    observeStores();
    Q_EMIT environmentChanged();
}

void LibraryContentModel::setSavedSamplesService(SavedSamplesService *service)
{
    if (m_savedSamplesService == service)
        return;
    m_savedSamplesService = service;
    observeStores();
    Q_EMIT environmentChanged();
}

void LibraryContentModel::setCloudSync(CloudSyncService *service)
{
    if (m_cloudSync == service)
        return;
    m_cloudSync = service;
    Q_EMIT environmentChanged();
}

void LibraryContentModel::setBindings(LibraryWindowBindings *bindings)
{
    if (m_bindings == bindings)
        return;
    m_bindings = bindings;
    observeStores();
    Q_EMIT environmentChanged();
}

void LibraryContentModel::observeStores()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_libraryStore)
        m_connections.append(connect(m_libraryStore, &LibraryStore::samplesChanged, this, &LibraryContentModel::recompute));
    if (m_savedSamplesService) {
        m_connections.append(connect(m_savedSamplesService, &SavedSamplesService::savedSamplesChanged, this,
                                     &LibraryContentModel::recompute));
    }
    if (m_bindings) {
        for (const LibraryBindingSignal changed : libraryListInputs) {
            m_connections.append(connect(m_bindings, changed, this, &LibraryContentModel::recompute));
            m_connections.append(connect(m_bindings, changed, this, &LibraryContentModel::bindingsChanged));
        }
        for (const LibraryBindingSignal changed : libraryViewInputs)
            m_connections.append(connect(m_bindings, changed, this, &LibraryContentModel::bindingsChanged));
    }
    recompute();
    Q_EMIT bindingsChanged();
}

void LibraryContentModel::setSidebarCase(const QString &caseName)
{
    if (m_sidebarCase == caseName)
        return;
    m_sidebarCase = caseName;
    Q_EMIT sidebarChanged();
    recompute();
}

void LibraryContentModel::setSidebarCategoryName(const QString &name)
{
    if (m_sidebarCategoryName == name)
        return;
    m_sidebarCategoryName = name;
    Q_EMIT sidebarChanged();
    recompute();
}

void LibraryContentModel::setSidebarProjectID(const QString &id)
{
    if (m_sidebarProjectID == id)
        return;
    m_sidebarProjectID = id;
    Q_EMIT sidebarChanged();
    recompute();
}

// MARK: Bindings

std::optional<QUuid> LibraryContentModel::idBinding(IdBinding binding) const
{
    return m_bindings ? (m_bindings->*binding)() : std::nullopt;
}

void LibraryContentModel::setIdBinding(IdSetter setter, const std::optional<QUuid> &id)
{
    if (m_bindings)
        (m_bindings->*setter)(id);
}

QString LibraryContentModel::idText(IdBinding binding) const
{
    const std::optional<QUuid> id = idBinding(binding);
    return id ? UuidText::upper(*id) : QString();
}

LibraryTab::Value LibraryContentModel::tab() const
{
    return m_bindings ? m_bindings->libraryTab() : LibraryTab::allSaves;
}

void LibraryContentModel::setSelectedCollectionID(const QString &id)
{
    setIdBinding(&LibraryWindowBindings::setSelectedCollectionID, UuidText::parse(id));
}

std::optional<QString> LibraryContentModel::selectedCategoryFilter() const
{
    return m_bindings ? m_bindings->selectedCategoryFilter() : std::nullopt;
}

QList<PortfolioProject> LibraryContentModel::portfolioProjects() const
{
    return m_bindings ? m_bindings->portfolioProjects() : QList<PortfolioProject>();
}

// MARK: Derived lists

void LibraryContentModel::recompute()
{
    namespace D = LibraryListDerivation;
    const QList<Sample> samples = m_libraryStore ? m_libraryStore->samples() : QList<Sample>();
    const QList<SavedSample> saves = m_savedSamplesService ? m_savedSamplesService->savedSamples() : QList<SavedSample>();
    const QString search = searchText();
    const SortOrder::Value order = m_bindings ? m_bindings->sortOrder() : SortOrder::dateNewest;
    m_categoryFilter = selectedCategoryFilter();

    if (isHub()) {
        m_samples.setEntries({});
        m_entries.setEntries(D::allSavesEntries(samples, saves, m_categoryFilter, search, order));
        m_categories = D::allSavesCategories(samples, saves);
    } else {
        const D::SidebarFilter filter =
            D::SidebarFilter::from(m_sidebarCase, m_sidebarCategoryName, UuidText::parse(m_sidebarProjectID));
        m_entries.setEntries({});
        m_samples.setEntries(LibraryEntry::entries(D::filteredSamples(samples, filter, search, order), {}));
        m_categories.clear();
    }
    const QList<PortfolioProject> projects = portfolioProjects();
    m_projects = D::filteredPortfolioProjects(projects, search);
    m_projectItems = D::filteredPortfolioItems(projects, idBinding(&LibraryWindowBindings::selectedPortfolioProjectID), search);
    updateSelectedRows();
    Q_EMIT listsChanged();
}

void LibraryContentModel::updateSelectedRows()
{
    const LibraryEntry::Selection selection{idBinding(&LibraryWindowBindings::selectedSampleID), idBinding(&LibraryWindowBindings::selectedBookmarkedID)};
    m_entries.setSelection(selection);
    m_samples.setSelection(selection);
}

QStringList LibraryContentModel::categoryOptions() const
{
    if (m_categories.isEmpty())
        return {};
    return QStringList{allCategoriesOption} + m_categories;
}

QString LibraryContentModel::categoryChipSelection() const
{
    return m_categoryFilter.value_or(allCategoriesOption);
}

QString LibraryContentModel::normalizedCategoryFilterText() const
{
    return LibraryListDerivation::normalizedCategoryFilter(m_categoryFilter).value_or(QString());
}

QVariantList LibraryContentModel::projects() const
{
    QVariantList out;
    for (const PortfolioProject &project : m_projects) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(project.id)},
                               {QStringLiteral("title"), project.title},
                               {QStringLiteral("isPrivate"), !project.isPublic},
                               {QStringLiteral("itemCount"), project.items ? int(project.items->size()) : 0},
                               {QStringLiteral("previewURLs"), previewURLs(project)}});
    }
    return out;
}

QVariantList LibraryContentModel::projectItems() const
{
    QVariantList out;
    for (const PortfolioLibraryItem &item : m_projectItems) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::upper(item.id)},
                               {QStringLiteral("projectId"), UuidText::upper(item.projectId)},
                               {QStringLiteral("title"), item.title},
                               {QStringLiteral("categoryName"), item.categoryName},
                               {QStringLiteral("imageURL"), item.imageURL.value_or(QUrl())},
                               {QStringLiteral("description"), item.description.value_or(QString())}});
    }
    return out;
}

// MARK: Selection

void LibraryContentModel::selectEntry(int row)
{
    if (row < 0 || row >= m_entries.count())
        return;
    const LibraryEntry::Selection selection = m_entries.entries()[row].selection();
    setIdBinding(&LibraryWindowBindings::setSelectedSampleID, selection.sampleID);
    setIdBinding(&LibraryWindowBindings::setSelectedBookmarkedID, selection.bookmarkedID);
    Q_EMIT contentFocusRequested();
}

int LibraryContentModel::selectedEntryRow() const
{
    const std::optional<QUuid> sample = idBinding(&LibraryWindowBindings::selectedSampleID);
    const std::optional<QUuid> bookmarked = idBinding(&LibraryWindowBindings::selectedBookmarkedID);
    const QList<LibraryEntry> &entries = m_entries.entries();
    // An entry counts as selected when its id is either selection, whatever its kind.
    const auto found = std::find_if(entries.cbegin(), entries.cend(), [&](const LibraryEntry &entry) {
        return entry.id() == sample || entry.id() == bookmarked;
    });
    return found == entries.cend() ? -1 : int(found - entries.cbegin());
}

void LibraryContentModel::moveEntrySelection(int offset)
{
    const int count = m_entries.count();
    if (count == 0)
        return;
    const int selected = selectedEntryRow();
    selectEntry(selected < 0 ? 0 : std::clamp(selected + offset, 0, count - 1));
}

void LibraryContentModel::selectSample(int row)
{
    if (row < 0 || row >= m_samples.count())
        return;
    setIdBinding(&LibraryWindowBindings::setSelectedSampleID, m_samples.entries()[row].id());
    Q_EMIT contentFocusRequested();
}

int LibraryContentModel::selectedSampleRow() const
{
    const std::optional<QUuid> selected = idBinding(&LibraryWindowBindings::selectedSampleID);
    return selected ? m_samples.indexOf(*selected) : -1;
}

void LibraryContentModel::moveSampleSelection(int offset)
{
    const int count = m_samples.count();
    if (count == 0)
        return;
    const int selected = selectedSampleRow();
    if (selected < 0) {
        setIdBinding(&LibraryWindowBindings::setSelectedSampleID, m_samples.entries().first().id());
        return;
    }
    const int target = selected + offset;
    if (target < 0 || target >= count)
        return; // no move past either end, no wrapping
    setIdBinding(&LibraryWindowBindings::setSelectedSampleID, m_samples.entries()[target].id());
}

// MARK: Chips and portfolio

void LibraryContentModel::clearItemSelections()
{
    for (const IdSetter setter : {&LibraryWindowBindings::setSelectedSampleID, &LibraryWindowBindings::setSelectedBookmarkedID,
                                  &LibraryWindowBindings::setSelectedPortfolioID, &LibraryWindowBindings::setSelectedCollectionID})
        setIdBinding(setter, std::nullopt);
}

void LibraryContentModel::pickCategory(const QString &option)
{
    clearItemSelections();
    if (m_bindings)
        m_bindings->setSelectedCategoryFilter(option == allCategoriesOption ? std::nullopt : std::optional<QString>(option));
}

void LibraryContentModel::selectPortfolioProject(const QString &projectID)
{
    setIdBinding(&LibraryWindowBindings::setSelectedPortfolioProjectID, UuidText::parse(projectID));
    setIdBinding(&LibraryWindowBindings::setSelectedPortfolioID, std::nullopt);
}

void LibraryContentModel::selectPortfolioItem(const QString &itemID)
{
    setIdBinding(&LibraryWindowBindings::setSelectedPortfolioID, UuidText::parse(itemID));
}

void LibraryContentModel::showAllProjects()
{
    setIdBinding(&LibraryWindowBindings::setSelectedPortfolioProjectID, std::nullopt);
    setIdBinding(&LibraryWindowBindings::setSelectedPortfolioID, std::nullopt);
}

// MARK: Item actions

Sample LibraryContentModel::storedCopy(const Sample &sample) const
{
    const std::optional<Sample> stored = m_libraryStore ? m_libraryStore->sample(sample.id) : std::nullopt;
    return stored.value_or(sample);
}

bool LibraryContentModel::isFavorite(const Sample &sample) const
{
    return storedCopy(sample).isFavorite;
}

bool LibraryContentModel::isArchived(const Sample &sample) const
{
    return storedCopy(sample).isArchived;
}

void LibraryContentModel::toggleSampleFavorite(const Sample &sample)
{
    Sample edited = sample;
    edited.isFavorite = !sample.isFavorite;
    saveSample(edited, sample);
}

void LibraryContentModel::toggleSampleArchived(const Sample &sample)
{
    Sample edited = sample;
    edited.isArchived = !sample.isArchived;
    saveSample(edited, sample);
}

void LibraryContentModel::saveSample(const Sample &edited, const Sample &previous)
{
    runUpdate(QPointer<LibraryContentModel>(this), m_cloudSync, edited, previous);
}

QCoro::Task<> LibraryContentModel::runUpdate(QPointer<LibraryContentModel> self, QPointer<CloudSyncService> sync,
                                             Sample edited, Sample previous)
{
    bool saved = false;
    if (sync) {
        const CloudSyncService::WriteResult result = co_await sync->updateSample(edited, previous);
        saved = result.has_value();
    }
    if (!saved && self)
        self->setActionError(updateFailedMessage);
}

void LibraryContentModel::deleteOwnSample(const Sample &sample)
{
    if (idBinding(&LibraryWindowBindings::selectedSampleID) == sample.id)
        setIdBinding(&LibraryWindowBindings::setSelectedSampleID, std::nullopt);
    runDelete(QPointer<LibraryContentModel>(this), m_cloudSync, sample.id);
}

QCoro::Task<> LibraryContentModel::runDelete(QPointer<LibraryContentModel> self, QPointer<CloudSyncService> sync, QUuid id)
{
    bool deleted = false;
    if (sync) {
        const CloudSyncService::WriteResult result = co_await sync->deleteSample(id);
        deleted = result.has_value();
    }
    if (!deleted && self)
        self->setActionError(deleteFailedMessage);
}

void LibraryContentModel::setActionError(const QString &message)
{
    // Emitted even for the same text: a new failure shows the alert again.
    m_actionError = message;
    Q_EMIT actionErrorChanged();
}

void LibraryContentModel::clearActionError()
{
    if (!m_actionError)
        return;
    m_actionError.reset();
    Q_EMIT actionErrorChanged();
}

QString LibraryContentModel::noUploadsMessage()
{
    // The default preset's keys, whatever shortcut the user has chosen.
    return QStringLiteral("Capture (%1) or upload a screenshot").arg(ShortcutPresets::keySequenceText(ShortcutPreset::cmdShiftT));
}

void LibraryContentModel::retryLibraryLoad()
{
    if (m_cloudSync)
        m_cloudSync->refresh(true);
}

void LibraryContentModel::retrySavedSamples()
{
    if (m_savedSamplesService)
        m_savedSamplesService->refresh();
}
