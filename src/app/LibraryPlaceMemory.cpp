#include "LibraryPlaceMemory.h"

#include "UserDefaults.h"
#include "UuidText.h"

#include <QMetaEnum>

namespace {

const QString placeItemKey = QStringLiteral("item");
const QString placeCategoryKey = QStringLiteral("category");
const QString placeProjectKey = QStringLiteral("project");
const QString placeTabKey = QStringLiteral("tab");
const QString placeCollectionKey = QStringLiteral("collection");

std::optional<SidebarItem> placeItemFrom(const QJsonObject &object)
{
    bool known = false;
    const QByteArray name = object.value(placeItemKey).toString().toLatin1();
    const int value = QMetaEnum::fromType<SidebarItem::Case>().keyToValue(name.constData(), &known);
    if (!known)
        return std::nullopt;
    const auto itemCase = SidebarItem::Case(value);
    const QString category = object.value(placeCategoryKey).toString();
    switch (itemCase) {
    case SidebarItem::category: {
        const std::optional<SampleCategory> builtIn = SampleCategory::fromRawValue(category);
        return builtIn ? std::optional(SidebarItem::forCategory(*builtIn)) : std::nullopt;
    }
    case SidebarItem::customCategory:
        return category.isEmpty() ? std::nullopt : std::optional(SidebarItem::forCustomCategory(category));
    case SidebarItem::project: {
        const std::optional<QUuid> project = UuidText::parse(object.value(placeProjectKey).toString());
        return project ? std::optional(SidebarItem::forProject(*project)) : std::nullopt;
    }
    default:
        return SidebarItem(itemCase);
    }
}

} // namespace

LibraryPlaceMemory::LibraryPlaceMemory(UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

QJsonObject LibraryPlaceMemory::encode(const Place &place)
{
    QJsonObject object;
    if (!place.item)
        return object;
    object.insert(placeItemKey, QString::fromLatin1(QMetaEnum::fromType<SidebarItem::Case>().valueToKey(place.item->itemCase())));
    if (!place.item->categoryName().isEmpty())
        object.insert(placeCategoryKey, place.item->categoryName());
    if (!place.item->projectIDText().isEmpty())
        object.insert(placeProjectKey, place.item->projectIDText());
    object.insert(placeTabKey, LibraryTab::rawValue(place.tab));
    if (place.collectionID)
        object.insert(placeCollectionKey, UuidText::upper(*place.collectionID));
    return object;
}

std::optional<Place> LibraryPlaceMemory::decode(const QJsonObject &object)
{
    Place place;
    place.item = placeItemFrom(object);
    if (!place.item || place.item->is(SidebarItem::upload))
        return std::nullopt;
    place.tab = LibraryTab::fromRawValue(object.value(placeTabKey).toString()).value_or(LibraryTab::allSaves);
    if (place.item->is(SidebarItem::library) && place.tab == LibraryTab::collections)
        place.collectionID = UuidText::parse(object.value(placeCollectionKey).toString());
    return place;
}

QString LibraryPlaceMemory::storageKey(const QUuid &userID)
{
    return QLatin1String(keyPrefix) + UuidText::upper(userID);
}

std::optional<Place> LibraryPlaceMemory::load(const QUuid &userID) const
{
    const std::optional<QJsonValue> stored = m_defaults ? m_defaults->value(storageKey(userID)) : std::nullopt;
    if (!stored || !stored->isObject())
        return std::nullopt;
    return decode(stored->toObject());
}

void LibraryPlaceMemory::save(const QUuid &userID, const Place &place)
{
    if (!m_defaults || !place.item || place.item->is(SidebarItem::upload))
        return;
    const QJsonObject encoded = encode(place.withoutReference());
    if (m_defaults->value(storageKey(userID)) != QJsonValue(encoded))
        m_defaults->setValue(storageKey(userID), encoded);
}
