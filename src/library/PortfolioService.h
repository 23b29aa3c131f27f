#pragma once

#include "CancelToken.h"
#include "DesignTokens.h"
#include "LibraryFailure.h"
#include "PortfolioProject.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

class BackendClient;

// The signed-in user's portfolio projects and items on the backend. Lives on the GUI thread;
// the application uses the one shared() instance.
class PortfolioService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application shares one portfolio service")

public:
    template<typename T>
    using Result = std::expected<T, LibraryFailure>;

    static inline const QString storageBucket = QStringLiteral("portfolio");

    // The process-wide service on the shared backend client, created on first use.
    static PortfolioService &shared();

    explicit PortfolioService(BackendClient &client, QObject *parent = nullptr);
    ~PortfolioService() override;

    BackendClient &client() const { return *m_client; }

    // "<lower user id>/<lower image id>.png"
    static QString imagePath(const QUuid &userId, const QUuid &imageId);

    // The signed-in user's projects by sort order, then creation, each with its items in the
    // same order; projects and items are read in parallel, in pages of 500. Empty without a
    // request when nobody is signed in; a cancellation when the account changes meanwhile.
    QCoro::Task<Result<QList<PortfolioProject>>> fetchProjects(CancelToken cancel = {});
    // A new project of the signed-in user after the highest sort order; returned as stored.
    QCoro::Task<Result<PortfolioProject>> createProject(QString title, std::optional<QString> description,
                                                        bool isPublic);
    // Uploads the PNG to "portfolio" at imagePath() and stores the item, with the image id as
    // its id, after the project's last item. Fails when nobody is signed in.
    QCoro::Task<Result<PortfolioItem>> addItem(PortfolioProject project, QUuid imageId, QByteArray png,
                                               std::optional<QString> title, std::optional<QString> description,
                                               QString categoryName, std::optional<DesignTokens> tokens,
                                               QStringList tags, bool isPublic);

private:
    // The highest "sort_order" of the rows of `table` where `column` equals `value`; none when
    // there is no row.
    QCoro::Task<Result<std::optional<qint64>>> highestSortOrder(QString table, QString column, QString value);

    BackendClient *m_client;
};
