#pragma once

#include "DiscoverItem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// A design offered or collected in the onboarding: the item as the discover tiles show it and,
// for designs read from the samples table, its owner. The item's id is the design's identity.
// The static functions choose and order starter designs; they keep no state.
struct StarterDesign
{
    DiscoverItem item;
    std::optional<QUuid> authorID;

    // At most this many designs of one author are picked.
    static constexpr int perAuthorCap = 2;

    // Keeps the first design of each name (trimmed, case-insensitive; an empty name counts by
    // its id) and drops designs whose name starts like a screenshot or an untitled file.
    static QList<StarterDesign> deduplicated(const QList<StarterDesign> &designs);
    // True when a trimmed name starts with a generic file name ("Screenshot", "IMG_12"…).
    static bool hasGenericName(const QString &trimmedName);
    // A stable order that depends only on the seed and each design's id.
    static QList<StarterDesign> seededOrder(const QList<StarterDesign> &designs, const QString &seed);
    // 32-bit FNV-1a over the text's UTF-16 code units.
    static quint32 fnv1a(const QString &text);
    // Appends to `result` the first design of `list` not yet taken whose author has fewer than
    // two designs taken, and counts it; false, with nothing changed, when there is none.
    static bool pickNext(const QList<StarterDesign> &list, QSet<QUuid> &taken, QHash<QUuid, int> &authorCounts,
                         QList<StarterDesign> &result);

    friend bool operator==(const StarterDesign &, const StarterDesign &) = default;
};
