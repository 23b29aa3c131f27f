#pragma once

#include "DesignTokens.h"
#include "PortfolioProject.h"

#include <QDateTime>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <optional>

// A portfolio item as the library shows it.
struct PortfolioLibraryItem
{
    QUuid id;
    QUuid projectId;
    QString title;        // "Untitled" when the stored title is null
    QString categoryName; // always a category display name ("Layout" when empty or unknown)
    std::optional<QUrl> imageURL; // public URL in the "portfolio" bucket; absent without a path
    std::optional<QDateTime> createdAt;
    std::optional<DesignTokens> tokens; // absent when missing or not decodable
    std::optional<QString> description;

    static inline const QString storageBucket = QStringLiteral("portfolio");

    static PortfolioLibraryItem from(const PortfolioItem &item, const QUrl &projectURL);

    // One entry per item of the first project with `projectId`, in the project's item order;
    // empty when no project has that id or it has no items. URLs are built on `projectURL`.
    static QList<PortfolioLibraryItem> items(const QList<PortfolioProject> &projects, const QUuid &projectId,
                                             const QUrl &projectURL);
    // The same on the configured backend project.
    static QList<PortfolioLibraryItem> items(const QList<PortfolioProject> &projects, const QUuid &projectId);

    friend bool operator==(const PortfolioLibraryItem &, const PortfolioLibraryItem &) = default;
};
