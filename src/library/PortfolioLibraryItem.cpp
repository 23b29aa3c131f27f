#include "PortfolioLibraryItem.h"

#include "SampleCategory.h"
#include "ServiceEndpoints.h"
#include "StorageURL.h"

PortfolioLibraryItem PortfolioLibraryItem::from(const PortfolioItem &item, const QUrl &projectURL)
{
    PortfolioLibraryItem shown;
    shown.id = item.id;
    shown.projectId = item.projectId;
    shown.title = item.title.value_or(QStringLiteral("Untitled"));
    shown.categoryName = SampleCategory::normalizedName(item.categoryName);
    shown.imageURL = StorageURL::publicURL(storageBucket, item.imagePath, projectURL);
    shown.createdAt = item.createdAt;
    if (item.tokensPayload && item.tokensPayload->data) {
        std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(*item.tokensPayload->data);
        if (tokens)
            shown.tokens = std::move(*tokens);
    }
    shown.description = item.description;
    return shown;
}

QList<PortfolioLibraryItem> PortfolioLibraryItem::items(const QList<PortfolioProject> &projects,
                                                        const QUuid &projectId, const QUrl &projectURL)
{
    for (const PortfolioProject &project : projects) {
        if (project.id != projectId)
            continue;
        QList<PortfolioLibraryItem> shown;
        for (const PortfolioItem &item : project.items.value_or(QList<PortfolioItem>()))
            shown.append(from(item, projectURL));
        return shown;
    }
    return {};
}

QList<PortfolioLibraryItem> PortfolioLibraryItem::items(const QList<PortfolioProject> &projects,
                                                        const QUuid &projectId)
{
    return items(projects, projectId, ServiceEndpoints::current().backendProjectURL);
}
