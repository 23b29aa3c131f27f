#include "SheetController.h"

#include "Clock.h"
#include "NotificationCenter.h"

SheetController::SheetController(QObject *parent)
    : QObject(parent)
    , m_notifications(NotificationCenter::defaultCenter())
    , m_clock(Clock::system())
{
}

SheetController::~SheetController() = default;

void SheetController::setCollectionService(CollectionService *service)
{
    if (service == m_collectionService)
        return;
    m_collectionService = service;
    Q_EMIT environmentChanged();
}

void SheetController::setAlerts(AlertPresenter *alerts)
{
    if (alerts == m_alerts)
        return;
    m_alerts = alerts;
    Q_EMIT environmentChanged();
}

void SheetController::setBindings(LibraryWindowBindings *bindings)
{
    if (bindings == m_bindings)
        return;
    m_bindings = bindings;
    Q_EMIT environmentChanged();
}

QString SheetController::failureText(const LibraryFailure &failure)
{
    const QString text = failure.message();
    return text.isEmpty() ? QStringLiteral("Please try again.") : text;
}

void SheetController::presentFailure(const QString &title, const QString &message)
{
    showAlert(this, m_alerts, title, message);
}

QCoro::Task<> SheetController::showAlert(QPointer<SheetController> self, QPointer<AlertPresenter> alerts, QString title,
                                         QString message)
{
    if (alerts)
        co_await alerts->inform(title, message);
    if (self)
        self->alertClosed(message);
}
