#include "LibraryListDerivation.h"

#include "SampleCategory.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace LibraryListDerivation {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether the field in lower case contains the query (lower case already). When both are plain
// ASCII that is a case-insensitive search in place, without lowering a copy of every field the
// search looks at; other text is lowered as Unicode says (one character may become two).
bool contains(const QString &field, const QString &query)
{
    if (isAscii(query) && isAscii(field))
        return field.contains(query, Qt::CaseInsensitive);
    return field.toLower().contains(query);
}

bool optionalContains(const std::optional<QString> &field, const QString &query)
{
    return field && contains(*field, query);
}

bool anyContains(const QStringList &fields, const QString &query)
{
    return std::any_of(fields.cbegin(), fields.cend(), [&query](const QString &field) { return contains(field, query); });
}

bool keptBy(const Sample &sample, const SidebarFilter &filter)
{
    switch (filter.kind) {
    case SidebarFilter::category:
    case SidebarFilter::customCategory:
        return !sample.isArchived && sample.categoryName == filter.categoryName;
    case SidebarFilter::project:
        return !sample.isArchived && sample.projectID && sample.projectID == filter.projectID;
    case SidebarFilter::favorites:
        return !sample.isArchived && sample.isFavorite;
    case SidebarFilter::archived:
        return sample.isArchived;
    case SidebarFilter::none:
        break;
    }
    return false;
}

template<typename T, typename Keep>
QList<T> kept(const QList<T> &items, Keep keep)
{
    QList<T> out;
    for (const T &item : items) {
        if (keep(item))
            out.append(item);
    }
    return out;
}

} // namespace

SidebarFilter SidebarFilter::from(QStringView caseName, const QString &categoryName,
                                  const std::optional<QUuid> &projectID)
{
    if (caseName == u"category")
        return {category, categoryName, std::nullopt};
    if (caseName == u"customCategory")
        return {customCategory, categoryName, std::nullopt};
    if (caseName == u"project" && projectID)
        return {project, QString(), projectID};
    if (caseName == u"favorites")
        return {favorites, QString(), std::nullopt};
    if (caseName == u"archived")
        return {archived, QString(), std::nullopt};
    return {};
}

std::optional<QString> normalizedCategoryFilter(const std::optional<QString> &selectedCategoryFilter)
{
    if (!selectedCategoryFilter || selectedCategoryFilter->isEmpty())
        return std::nullopt;
    return SampleCategory::normalizedName(selectedCategoryFilter);
}

bool sampleMatches(const Sample &sample, const QString &query)
{
    if (query.isEmpty())
        return true;
    return contains(sample.name, query) || contains(sample.categoryName, query) || optionalContains(sample.note, query)
           || anyContains(sample.tags(), query);
}

bool savedSampleMatches(const SavedSample &save, const QString &query)
{
    if (query.isEmpty())
        return true;
    return contains(save.name, query) || contains(save.categoryName, query) || optionalContains(save.note, query)
           || anyContains(save.tags, query) || contains(save.ownerLabel(), query);
}

bool portfolioItemMatches(const PortfolioLibraryItem &item, const QString &query)
{
    if (query.isEmpty())
        return true;
    return contains(item.title, query) || contains(item.categoryName, query) || optionalContains(item.description, query);
}

QList<Sample> filteredSamples(const QList<Sample> &samples, const SidebarFilter &filter, const QString &searchText,
                              SortOrder::Value order)
{
    const QString query = searchText.toLower();
    QList<Sample> out = kept(samples, [&](const Sample &s) { return keptBy(s, filter) && sampleMatches(s, query); });
    LibraryEntry::sortSamples(out, order);
    return out;
}

namespace {

// The two halves of All Saves as references into the inputs: the store's split
// (LibraryStore::allSaves: non-archived own designs, newest first; saves of designs that are
// not among them, newest save first) after the chip and the search. A save is a few kilobytes:
// nothing is copied until the entries are made.
struct Halves
{
    std::vector<const Sample *> own;
    std::vector<const SavedSample *> saved;
};

// Sorted by the date's number, read once per item rather than twice per comparison.
template<typename T, typename Date>
void newestFirst(std::vector<const T *> &items, Date date)
{
    std::vector<std::pair<qint64, const T *>> keyed;
    keyed.reserve(items.size());
    for (const T *item : items)
        keyed.emplace_back(date(*item), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].second;
}

// Whether a raw category name falls under the chip; the canonical name of each distinct raw
// name is worked out once per derivation (a library has a handful of names and thousands of
// designs).
class CategoryMatch
{
public:
    explicit CategoryMatch(const std::optional<QString> &selectedCategoryFilter)
        : m_category(normalizedCategoryFilter(selectedCategoryFilter))
    {
    }

    bool operator()(const QString &name)
    {
        if (!m_category)
            return true;
        auto known = m_matches.constFind(name);
        if (known == m_matches.cend())
            known = m_matches.insert(name, SampleCategory::normalizedName(name) == *m_category);
        return *known;
    }

private:
    std::optional<QString> m_category;
    QHash<QString, bool> m_matches;
};

Halves halves(const QList<Sample> &samples, const QList<SavedSample> &saves,
              const std::optional<QString> &selectedCategoryFilter, const QString &searchText)
{
    CategoryMatch inCategory(selectedCategoryFilter);
    const QString query = searchText.toLower();
    Halves out;
    QSet<QUuid> ownIDs;
    for (const Sample &sample : samples) {
        if (sample.isArchived)
            continue;
        ownIDs.insert(sample.id);
        if (inCategory(sample.categoryName) && sampleMatches(sample, query))
            out.own.push_back(&sample);
    }
    for (const SavedSample &save : saves) {
        if (!ownIDs.contains(save.sampleID) && inCategory(save.categoryName) && savedSampleMatches(save, query))
            out.saved.push_back(&save);
    }
    newestFirst(out.own, [](const Sample &s) { return s.createdAt.toMSecsSinceEpoch(); });
    newestFirst(out.saved, [](const SavedSample &s) { return s.savedAt.toMSecsSinceEpoch(); });
    return out;
}

} // namespace

AllSaves allSavesLists(const QList<Sample> &samples, const QList<SavedSample> &saves,
                       const std::optional<QString> &selectedCategoryFilter, const QString &searchText)
{
    const Halves found = halves(samples, saves, selectedCategoryFilter, searchText);
    AllSaves out;
    for (const Sample *sample : found.own)
        out.ownSamples.append(*sample);
    for (const SavedSample *save : found.saved)
        out.savedSamples.append(*save);
    return out;
}

QList<LibraryEntry> allSavesEntries(const AllSaves &lists, SortOrder::Value order)
{
    QList<LibraryEntry> entries = LibraryEntry::entries(lists.ownSamples, lists.savedSamples);
    LibraryEntry::sort(entries, order);
    return entries;
}

QList<LibraryEntry> allSavesEntries(const QList<Sample> &samples, const QList<SavedSample> &saves,
                                    const std::optional<QString> &selectedCategoryFilter, const QString &searchText,
                                    SortOrder::Value order)
{
    const Halves found = halves(samples, saves, selectedCategoryFilter, searchText);
    QList<LibraryEntry> entries;
    entries.reserve(qsizetype(found.own.size() + found.saved.size()));
    for (const Sample *sample : found.own)
        entries.append(LibraryEntry::owned(*sample));
    for (const SavedSample *save : found.saved)
        entries.append(LibraryEntry::saved(*save));
    LibraryEntry::sort(entries, order);
    return entries;
}

QStringList allSavesCategories(const QList<Sample> &samples, const QList<SavedSample> &saves)
{
    QSet<QString> names;
    for (const Sample &sample : samples) {
        if (!sample.isArchived)
            names.insert(sample.categoryName);
    }
    for (const SavedSample &save : saves)
        names.insert(save.categoryName);
    QStringList out(names.cbegin(), names.cend());
    std::sort(out.begin(), out.end());
    return out;
}

QList<PortfolioProject> filteredPortfolioProjects(const QList<PortfolioProject> &projects, const QString &searchText)
{
    const QString query = searchText.toLower();
    return kept(projects, [&query](const PortfolioProject &p) { return query.isEmpty() || contains(p.title, query); });
}

QList<PortfolioLibraryItem> filteredPortfolioItems(const QList<PortfolioProject> &projects,
                                                   const std::optional<QUuid> &selectedProjectID,
                                                   const QString &searchText)
{
    if (!selectedProjectID)
        return {};
    const QString query = searchText.toLower();
    return kept(PortfolioLibraryItem::items(projects, *selectedProjectID),
                [&query](const PortfolioLibraryItem &item) { return portfolioItemMatches(item, query); });
}

} // namespace LibraryListDerivation
