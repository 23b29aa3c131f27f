#pragma once

#include "LibraryEntry.h"
#include "PortfolioLibraryItem.h"
#include "PortfolioProject.h"
#include "Sample.h"
#include "SavedSample.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The lists the library pane shows, as pure functions of the stores and the pane's choices.
// Nothing here changes its inputs or touches the network or the disk.
namespace LibraryListDerivation {

// Which own designs a navigation item outside the library hub lists.
struct SidebarFilter
{
    enum Kind { none, category, customCategory, project, favorites, archived };

    Kind kind = none;
    QString categoryName;            // category: a display name; customCategory: the name
    std::optional<QUuid> projectID;  // project

    // From the navigation item's case name ("category", "favorites", …) and its payload;
    // every other case (the hub, "saved", the pages) lists nothing.
    static SidebarFilter from(QStringView caseName, const QString &categoryName, const std::optional<QUuid> &projectID);
};

// The chip's category as a canonical name; absent for no chip or an empty one.
std::optional<QString> normalizedCategoryFilter(const std::optional<QString> &selectedCategoryFilter);

// The search: the query is the search text in lower case, untrimmed; an empty one keeps
// everything. A field matches when its lower-case form contains the query.
bool sampleMatches(const Sample &sample, const QString &query);
bool savedSampleMatches(const SavedSample &save, const QString &query);
bool portfolioItemMatches(const PortfolioLibraryItem &item, const QString &query);

// The own designs of a navigation item, searched, then sorted (stable; names by the
// locale's plain, case-sensitive comparison).
QList<Sample> filteredSamples(const QList<Sample> &samples, const SidebarFilter &filter, const QString &searchText,
                              SortOrder::Value order);

struct AllSaves
{
    QList<Sample> ownSamples;
    QList<SavedSample> savedSamples;
};
// Both halves of All Saves after the category chip and the search.
AllSaves allSavesLists(const QList<Sample> &samples, const QList<SavedSample> &saves,
                       const std::optional<QString> &selectedCategoryFilter, const QString &searchText);
// The halves merged (own designs first) and sorted (stable; names by the locale's
// case-insensitive, numeric comparison; equal dates by id text).
QList<LibraryEntry> allSavesEntries(const AllSaves &lists, SortOrder::Value order);
// The same straight from the stores, copying only the entries kept.
QList<LibraryEntry> allSavesEntries(const QList<Sample> &samples, const QList<SavedSample> &saves,
                                    const std::optional<QString> &selectedCategoryFilter, const QString &searchText,
                                    SortOrder::Value order);

// The chips' raw category names: the non-archived own designs' and every save's, without
// duplicates, in plain text order.
QStringList allSavesCategories(const QList<Sample> &samples, const QList<SavedSample> &saves);

QList<PortfolioProject> filteredPortfolioProjects(const QList<PortfolioProject> &projects, const QString &searchText);
// The open project's items, searched; none without an open project or for an unknown id.
QList<PortfolioLibraryItem> filteredPortfolioItems(const QList<PortfolioProject> &projects,
                                                   const std::optional<QUuid> &selectedProjectID,
                                                   const QString &searchText);

} // namespace LibraryListDerivation
