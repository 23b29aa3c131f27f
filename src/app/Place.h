#pragma once

#include "LibraryTab.h"
#include "SidebarItem.h"

#include <QUuid>

#include <optional>

// One place of the main window's back and forward history: the page, the library tab, the
// open collection and the reference page shown over them. Equal when all four are.
struct Place
{
    std::optional<SidebarItem> item;
    LibraryTab::Value tab = LibraryTab::allSaves;     // allSaves for every page but the library
    std::optional<QUuid> collectionID;                // only on the library's Collections tab
    std::optional<QUuid> reference;                   // the reference page's entry id

    Place withoutReference() const
    {
        Place place = *this;
        place.reference.reset();
        return place;
    }

    friend bool operator==(const Place &, const Place &) = default;
};
