#pragma once

#include "AlertPresenter.h"
#include "CollectionService.h"
#include "LibraryFailure.h"
#include "LibraryWindowBindings.h"
#include "NotificationCenter.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class Clock;


// What the collection and project sheets' controllers share: the collection service, the
// window's alert presenter, the window's `bindings` (which hear what the sheets made), and the
// notification center and clock, which tests replace.
class SheetController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY environmentChanged)
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY environmentChanged)
    Q_PROPERTY(LibraryWindowBindings *bindings READ bindings WRITE setBindings NOTIFY environmentChanged)

public:
    explicit SheetController(QObject *parent = nullptr);
    ~SheetController() override;

    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    AlertPresenter *alerts() const { return m_alerts; }
    void setAlerts(AlertPresenter *alerts);
    LibraryWindowBindings *bindings() const { return m_bindings; }
    void setBindings(LibraryWindowBindings *bindings);
    NotificationCenter *notifications() const { return m_notifications; }
    void setNotifications(NotificationCenter *notifications) { m_notifications = notifications; }
    Clock *clock() const { return m_clock; }
    void setClock(Clock *clock) { m_clock = clock; }

    // What a sheet shows for a failure: the failure's own description, or "Please try again."
    // when it has none.
    static QString failureText(const LibraryFailure &failure);

Q_SIGNALS:
    void environmentChanged();

protected:
    // Shows `message` under `title` in the window's alert; alertClosed(message) follows once
    // it has been answered, while this controller lives.
    void presentFailure(const QString &title, const QString &message);
    virtual void alertClosed(const QString &message) { Q_UNUSED(message) }

    QPointer<CollectionService> m_collectionService;
    QPointer<AlertPresenter> m_alerts;
    QPointer<LibraryWindowBindings> m_bindings;
    QPointer<NotificationCenter> m_notifications;
    Clock *m_clock;

private:
    static QCoro::Task<> showAlert(QPointer<SheetController> self, QPointer<AlertPresenter> alerts, QString title,
                                   QString message);
};
