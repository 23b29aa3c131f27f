#include "NotingStep.h"

#include "CaptureManagerBinding.h"
#include "PortfolioService.h"
#include "TextTrim.h"
#include "UuidText.h"

NotingStep::NotingStep(QObject *parent)
    : QObject(parent)
{
}

NotingStep::~NotingStep() = default;

QString NotingStep::loadFailedMessage()
{
    return QStringLiteral("Couldn’t load your projects. Your image is still here.");
}

QString NotingStep::createFailedMessage()
{
    return QStringLiteral("Couldn’t create this project. Check your connection and try again.");
}

void NotingStep::setCaptureManager(CaptureManager *manager)
{
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (manager) {
        connect(manager, &CaptureManager::uploadTypeChanged, this, &NotingStep::uploadTypeChanged);
        connect(manager, &CaptureManager::uploadTypeChanged, this, &NotingStep::selectionChanged);
        connect(manager, &CaptureManager::selectedPortfolioProjectChanged, this, &NotingStep::selectionChanged);
    }
    Q_EMIT captureManagerChanged();
    Q_EMIT uploadTypeChanged();
    Q_EMIT selectionChanged();
}

PortfolioService *NotingStep::portfolioService() const
{
    return m_portfolioService ? m_portfolioService.data() : &PortfolioService::shared();
}

void NotingStep::setPortfolioService(PortfolioService *service)
{
    if (m_portfolioService == service)
        return;
    m_portfolioService = service;
    Q_EMIT portfolioServiceChanged();
}

void NotingStep::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

bool NotingStep::isPortfolio() const
{
    return m_manager && m_manager->uploadType() == CaptureManager::UploadType::portfolio;
}

QString NotingStep::noteHeading() const
{
    return isPortfolio() ? QStringLiteral("Describe this work") : QStringLiteral("What caught your eye?");
}

QString NotingStep::notePlaceholder() const
{
    return isPortfolio() ? QStringLiteral("What you built, the tools used, design decisions…")
                         : QStringLiteral("The color palette, the layout, the typography...");
}

bool NotingStep::needsProject() const
{
    return isPortfolio() && !m_manager->selectedPortfolioProject();
}

QVariantList NotingStep::projects() const
{
    const std::optional<PortfolioProject> selected = m_manager ? m_manager->selectedPortfolioProject() : std::nullopt;
    QVariantList out;
    for (const PortfolioProject &project : m_projects) {
        out.append(QVariantMap{{QStringLiteral("id"), UuidText::lower(project.id)},
                               {QStringLiteral("title"), project.title},
                               {QStringLiteral("isSelected"), selected && selected->id == project.id}});
    }
    return out;
}

QString NotingStep::selectedProjectTitle() const
{
    if (!m_manager || !m_manager->selectedPortfolioProject())
        return {};
    return m_manager->selectedPortfolioProject()->title;
}

void NotingStep::setNewProjectName(const QString &name)
{
    if (m_newProjectName == name)
        return;
    const bool could = canCreateProject();
    m_newProjectName = name;
    Q_EMIT newProjectNameChanged();
    if (could != canCreateProject())
        Q_EMIT canCreateProjectChanged();
}

void NotingStep::setNewProjectIsPublic(bool isPublic)
{
    if (m_newProjectIsPublic == isPublic)
        return;
    m_newProjectIsPublic = isPublic;
    Q_EMIT newProjectIsPublicChanged();
}

bool NotingStep::canCreateProject() const
{
    return !m_isCreatingProject && !m_newProjectName.trimmed().isEmpty();
}

// MARK: Operations

void NotingStep::appear()
{
    if (isPortfolio())
        loadProjects();
}

void NotingStep::continueWithNote()
{
    if (m_manager)
        m_manager->continueFromNoting(m_note);
}

void NotingStep::loadProjects()
{
    setIsLoadingProjects(true);
    setProjectError({});
    runLoad(QPointer<NotingStep>(this), QPointer<PortfolioService>(portfolioService()));
}

QCoro::Task<> NotingStep::runLoad(QPointer<NotingStep> self, QPointer<PortfolioService> service)
{
    if (!service) {
        if (self) {
            self->setIsLoadingProjects(false);
            self->setProjectError(loadFailedMessage());
        }
        co_return;
    }
    const PortfolioService::Result<QList<PortfolioProject>> loaded = co_await service->fetchProjects();
    if (!self)
        co_return;
    if (loaded) {
        self->applyLoadedProjects(*loaded);
        co_return;
    }
    self->setIsLoadingProjects(false);
    self->setProjectError(loadFailedMessage());
}

void NotingStep::applyLoadedProjects(const QList<PortfolioProject> &projects)
{
    m_projects = projects;
    Q_EMIT selectionChanged();
    setIsLoadingProjects(false);
}

void NotingStep::selectProject(const QString &id)
{
    if (!m_manager)
        return;
    const QUuid wanted = QUuid::fromString(id);
    for (const PortfolioProject &project : std::as_const(m_projects)) {
        if (project.id == wanted) {
            m_manager->setSelectedPortfolioProject(project);
            return;
        }
    }
}

void NotingStep::startNewProject()
{
    setIsAddingProject(true);
}

void NotingStep::cancelNewProject()
{
    setIsAddingProject(false);
    setNewProjectName({});
}

void NotingStep::createProject()
{
    // A name of nothing but blanks is refused whatever the blanks are; the title keeps any
    // line breaks inside it.
    const QString title = TextTrim::spacesAndTabs(m_newProjectName);
    if (title.trimmed().isEmpty() || m_isCreatingProject)
        return;
    setIsCreatingProject(true);
    setProjectError({});
    const std::weak_ptr<UploadCommit> upload = m_manager ? m_manager->uploadCommit() : nullptr;
    runCreate(QPointer<NotingStep>(this), m_manager, upload,
              QPointer<PortfolioService>(portfolioService()), title, m_newProjectIsPublic);
}

QCoro::Task<> NotingStep::runCreate(QPointer<NotingStep> self, QPointer<CaptureManager> manager,
                                    std::weak_ptr<UploadCommit> upload, QPointer<PortfolioService> service,
                                    QString title, bool isPublic)
{
    if (!service) {
        if (self) {
            self->setProjectError(createFailedMessage());
            self->setIsCreatingProject(false);
        }
        co_return;
    }
    const std::optional<QString> description;
    const PortfolioService::Result<PortfolioProject> created = co_await service->createProject(title, description, isPublic);
    if (created) {
        // Only into the upload it was made for: a flow closed or restarted meanwhile keeps
        // its own choice.
        const std::shared_ptr<UploadCommit> started = upload.lock();
        if (manager && started && manager->uploadCommit() == started)
            manager->setSelectedPortfolioProject(*created);
    }
    if (!self)
        co_return;
    if (created) {
        self->applyCreatedProject(*created);
        co_return;
    }
    self->setProjectError(createFailedMessage());
    self->setIsCreatingProject(false);
}

void NotingStep::applyCreatedProject(const PortfolioProject &project)
{
    m_projects.prepend(project);
    Q_EMIT selectionChanged();
    setNewProjectName({});
    setIsAddingProject(false);
    setIsCreatingProject(false);
}

// MARK: Flags

void NotingStep::setIsLoadingProjects(bool loading)
{
    if (m_isLoadingProjects == loading)
        return;
    m_isLoadingProjects = loading;
    Q_EMIT isLoadingProjectsChanged();
}

void NotingStep::setIsAddingProject(bool adding)
{
    if (m_isAddingProject == adding)
        return;
    m_isAddingProject = adding;
    Q_EMIT isAddingProjectChanged();
}

void NotingStep::setIsCreatingProject(bool creating)
{
    if (m_isCreatingProject == creating)
        return;
    const bool could = canCreateProject();
    m_isCreatingProject = creating;
    Q_EMIT isCreatingProjectChanged();
    if (could != canCreateProject())
        Q_EMIT canCreateProjectChanged();
}

void NotingStep::setProjectError(const QString &message)
{
    if (m_projectError == message)
        return;
    m_projectError = message;
    Q_EMIT projectErrorChanged();
}
