#include "LibraryNavigationRequest.h"

#include "UuidText.h"

namespace {

QVariant idValue(const std::optional<QUuid> &id)
{
    return id ? QVariant(UuidText::upper(*id)) : QVariant();
}

} // namespace

QVariant LibraryNavigationRequest::categoryValue() const
{
    return category ? QVariant(*category) : QVariant();
}

QVariant LibraryNavigationRequest::libraryTabValue() const
{
    return libraryTab ? QVariant(int(*libraryTab)) : QVariant();
}

QVariant LibraryNavigationRequest::portfolioProjectIDValue() const
{
    return idValue(portfolioProjectID);
}

QVariant LibraryNavigationRequest::portfolioItemIDValue() const
{
    return idValue(portfolioItemID);
}

QVariant LibraryNavigationRequest::collectionIDValue() const
{
    return idValue(collectionID);
}

std::optional<LibraryNavigationRequest> LibraryNavigationRequest::fromVariant(const QVariant &object)
{
    if (object.metaType() != QMetaType::fromType<LibraryNavigationRequest>())
        return std::nullopt;
    return object.value<LibraryNavigationRequest>();
}
