#pragma once

#include "PortfolioService.h"
#include "SheetController.h"

#include <QCoroTask>

// The new-project sheet's state and flow: a name and a visibility (public unless changed),
// created through the portfolio service. On success the window's `bindings` hear
// projectCreated() and "libraryProjectsDidChange" is posted, also when the sheet has closed
// meanwhile (the project exists), and `finished()` asks the sheet to close. A failure shows
// the alert "Couldn't create project" and keeps the input.
class NewProjectModel : public SheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PortfolioService *portfolioService READ portfolioService WRITE setPortfolioService NOTIFY environmentChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY stateChanged)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY stateChanged)
    Q_PROPERTY(QString visibilityDetail READ visibilityDetail NOTIFY stateChanged)

public:
    explicit NewProjectModel(QObject *parent = nullptr);

    static inline const QString failureTitle = QStringLiteral("Couldn't create project");

    PortfolioService *portfolioService() const { return m_portfolioService; }
    void setPortfolioService(PortfolioService *service);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool isPublic() const { return m_isPublic; }
    void setIsPublic(bool isPublic);
    bool isSaving() const { return m_isSaving; }
    QString errorMessage() const { return m_errorMessage; }
    bool canCreate() const;
    QString visibilityDetail() const;

    // The Create button and Return in the name field.
    Q_INVOKABLE void create();

Q_SIGNALS:
    void stateChanged();
    // The sheet closes.
    void finished();

private:
    static QCoro::Task<> createProject(QPointer<NewProjectModel> self, QPointer<PortfolioService> service,
                                       QPointer<LibraryWindowBindings> bindings, QPointer<NotificationCenter> notifications,
                                       QString title, bool isPublic);
    void alertClosed(const QString &message) override;

    QPointer<PortfolioService> m_portfolioService;
    QString m_title;
    bool m_isPublic = true;
    bool m_isSaving = false;
    QString m_errorMessage;
};
