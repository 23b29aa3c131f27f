#pragma once

#include "LibraryTab.h"

#include <QMetaType>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

// A request to open the library at one place: a category, a tab, a portfolio project or item,
// or a collection. It travels as the object of "openLibraryWithFilter".
struct LibraryNavigationRequest
{
    Q_GADGET
    QML_VALUE_TYPE(libraryNavigationRequest)
    // Absent parts read as undefined in QML; ids as upper-case UUID text.
    Q_PROPERTY(QVariant category READ categoryValue FINAL)
    Q_PROPERTY(QVariant libraryTab READ libraryTabValue FINAL)
    Q_PROPERTY(QVariant portfolioProjectID READ portfolioProjectIDValue FINAL)
    Q_PROPERTY(QVariant portfolioItemID READ portfolioItemIDValue FINAL)
    Q_PROPERTY(QVariant collectionID READ collectionIDValue FINAL)

public:
    std::optional<QString> category;
    std::optional<LibraryTab::Value> libraryTab;
    std::optional<QUuid> portfolioProjectID;
    std::optional<QUuid> portfolioItemID;
    std::optional<QUuid> collectionID;

    QVariant categoryValue() const;
    QVariant libraryTabValue() const;
    QVariant portfolioProjectIDValue() const;
    QVariant portfolioItemIDValue() const;
    QVariant collectionIDValue() const;

    // The request carried by a notification's object; none when the object holds another type.
    static std::optional<LibraryNavigationRequest> fromVariant(const QVariant &object);
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    friend bool operator==(const LibraryNavigationRequest &, const LibraryNavigationRequest &) = default;
};

Q_DECLARE_METATYPE(LibraryNavigationRequest)
