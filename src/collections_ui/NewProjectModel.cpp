#include "NewProjectModel.h"

#include "LibraryNotifications.h"
#include "NotificationCenter.h"

NewProjectModel::NewProjectModel(QObject *parent)
    : SheetController(parent)
{
}

void NewProjectModel::setPortfolioService(PortfolioService *service)
{
    if (service == m_portfolioService)
        return;
    m_portfolioService = service;
    Q_EMIT environmentChanged();
}

void NewProjectModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT stateChanged();
}

void NewProjectModel::setIsPublic(bool isPublic)
{
    if (isPublic == m_isPublic)
        return;
    m_isPublic = isPublic;
    Q_EMIT stateChanged();
}

bool NewProjectModel::canCreate() const
{
    return !m_title.trimmed().isEmpty() && !m_isSaving;
}

QString NewProjectModel::visibilityDetail() const
{
    return m_isPublic ? QStringLiteral("Anyone can find and view it") : QStringLiteral("Only you can see it");
}

void NewProjectModel::create()
{
    if (!canCreate() || !m_portfolioService)
        return;
    m_isSaving = true;
    Q_EMIT stateChanged();
    createProject(this, m_portfolioService, m_bindings, m_notifications, m_title.trimmed(), m_isPublic);
}

QCoro::Task<> NewProjectModel::createProject(QPointer<NewProjectModel> self, QPointer<PortfolioService> service,
                                             QPointer<LibraryWindowBindings> bindings, QPointer<NotificationCenter> notifications,
                                             QString title, bool isPublic)
{
    const std::optional<QString> noDescription;
    const PortfolioService::Result<PortfolioProject> created =
        co_await service->createProject(title, noDescription, isPublic);
    if (created) {
        // The project exists whether or not the sheet is still open.
        if (bindings)
            bindings->projectCreated();
        if (notifications)
            notifications->post(LibraryNotifications::libraryProjectsDidChange);
    }
    if (!self)
        co_return;
    self->m_isSaving = false;
    if (!created) {
        self->m_errorMessage = failureText(created.error());
        Q_EMIT self->stateChanged();
        self->presentFailure(failureTitle, self->m_errorMessage);
        co_return;
    }
    Q_EMIT self->stateChanged();
    Q_EMIT self->finished();
}

void NewProjectModel::alertClosed(const QString &message)
{
    if (m_errorMessage != message)
        return;
    m_errorMessage.clear();
    Q_EMIT stateChanged();
}
