#pragma once

#include "CaptureManager.h"
#include "PortfolioProject.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <memory>

class PortfolioService;
Q_MOC_INCLUDE("PortfolioService.h")

// The noting step of the capture panel: the note about the image and, for own work, the
// portfolio project it goes into, picked from the user's projects or created in place. What
// is typed and the progress flags live here and go with the step; the note travels on in the
// capture state, the project in the capture manager.
class NotingStep : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    // The shared portfolio service unless set.
    Q_PROPERTY(PortfolioService *portfolioService READ portfolioService WRITE setPortfolioService NOTIFY portfolioServiceChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isPortfolio READ isPortfolio NOTIFY uploadTypeChanged)
    Q_PROPERTY(QString noteHeading READ noteHeading NOTIFY uploadTypeChanged)
    Q_PROPERTY(QString notePlaceholder READ notePlaceholder NOTIFY uploadTypeChanged)
    Q_PROPERTY(bool needsProject READ needsProject NOTIFY selectionChanged)
    // Entries {id, title, isSelected}, in the order shown.
    Q_PROPERTY(QVariantList projects READ projects NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedProjectTitle READ selectedProjectTitle NOTIFY selectionChanged)
    Q_PROPERTY(bool isLoadingProjects READ isLoadingProjects NOTIFY isLoadingProjectsChanged)
    Q_PROPERTY(bool isAddingProject READ isAddingProject NOTIFY isAddingProjectChanged)
    Q_PROPERTY(QString newProjectName READ newProjectName WRITE setNewProjectName NOTIFY newProjectNameChanged)
    Q_PROPERTY(bool newProjectIsPublic READ newProjectIsPublic WRITE setNewProjectIsPublic NOTIFY newProjectIsPublicChanged)
    Q_PROPERTY(bool isCreatingProject READ isCreatingProject NOTIFY isCreatingProjectChanged)
    Q_PROPERTY(bool canCreateProject READ canCreateProject NOTIFY canCreateProjectChanged)
    Q_PROPERTY(QString projectError READ projectError NOTIFY projectErrorChanged)

public:
    static QString loadFailedMessage();
    static QString createFailedMessage();

    explicit NotingStep(QObject *parent = nullptr);
    ~NotingStep() override;

    CaptureManager *captureManager() const { return m_manager; }
    void setCaptureManager(CaptureManager *manager);
    PortfolioService *portfolioService() const;
    void setPortfolioService(PortfolioService *service);

    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool isPortfolio() const;
    QString noteHeading() const;
    QString notePlaceholder() const;
    bool needsProject() const;
    QVariantList projects() const;
    QString selectedProjectTitle() const;
    const QList<PortfolioProject> &projectList() const { return m_projects; }
    bool isLoadingProjects() const { return m_isLoadingProjects; }
    bool isAddingProject() const { return m_isAddingProject; }
    QString newProjectName() const { return m_newProjectName; }
    void setNewProjectName(const QString &name);
    bool newProjectIsPublic() const { return m_newProjectIsPublic; }
    void setNewProjectIsPublic(bool isPublic);
    bool isCreatingProject() const { return m_isCreatingProject; }
    bool canCreateProject() const;
    QString projectError() const { return m_projectError; }

    // The step came on screen: own work loads the project list.
    Q_INVOKABLE void appear();
    // "Continue" (or Return): noting → extracting with the note trimmed (none when empty).
    Q_INVOKABLE void continueWithNote();
    Q_INVOKABLE void loadProjects();
    // A project of the picker, by its id.
    Q_INVOKABLE void selectProject(const QString &id);
    Q_INVOKABLE void startNewProject();
    Q_INVOKABLE void createProject();
    Q_INVOKABLE void cancelNewProject();

Q_SIGNALS:
    void captureManagerChanged();
    void portfolioServiceChanged();
    void noteChanged();
    void uploadTypeChanged();
    void selectionChanged();
    void isLoadingProjectsChanged();
    void isAddingProjectChanged();
    void newProjectNameChanged();
    void newProjectIsPublicChanged();
    void isCreatingProjectChanged();
    void canCreateProjectChanged();
    void projectErrorChanged();

private:
    void setIsLoadingProjects(bool loading);
    void setIsAddingProject(bool adding);
    void setIsCreatingProject(bool creating);
    void setProjectError(const QString &message);
    void applyLoadedProjects(const QList<PortfolioProject> &projects);
    void applyCreatedProject(const PortfolioProject &project);

    static QCoro::Task<> runLoad(QPointer<NotingStep> self, QPointer<PortfolioService> service);
    static QCoro::Task<> runCreate(QPointer<NotingStep> self, QPointer<CaptureManager> manager,
                                   std::weak_ptr<UploadCommit> upload, QPointer<PortfolioService> service,
                                   QString title, bool isPublic);

    QPointer<CaptureManager> m_manager;
    QPointer<PortfolioService> m_portfolioService;
    QString m_note;
    QList<PortfolioProject> m_projects;
    bool m_isLoadingProjects = false;
    bool m_isAddingProject = false;
    QString m_newProjectName;
    bool m_newProjectIsPublic = false;
    bool m_isCreatingProject = false;
    QString m_projectError;
};
