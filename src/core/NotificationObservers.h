#pragma once

#include "NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

// The notifications an object follows on the center it is given, for as long as that center is
// set: setting another center (or none) ends every observation on the previous one, and the
// owner's end ends them all. Reactions run on the owner's thread, only while `receiver` lives.
//
//     m_observers.setCenter(center);
//     m_observers.observe({LibraryNotifications::didSaveSample}, [this] { load(); });
class NotificationObservers
{
public:
    explicit NotificationObservers(const QObject *receiver);
    ~NotificationObservers();
    NotificationObservers(const NotificationObservers &) = delete;
    NotificationObservers &operator=(const NotificationObservers &) = delete;

    // The center the observations are on; null for none.
    NotificationCenter *center() const { return m_center; }
    // Ends the observations on the current center and keeps `center` for the next ones.
    void setCenter(NotificationCenter *center);
    // Calls `reaction` for every post of any of `names` on the current center, until the center
    // changes. Nothing happens without a center.
    void observe(std::initializer_list<QString> names, const std::function<void()> &reaction);

private:
    void endAll();

    const QObject *m_receiver;
    QPointer<NotificationCenter> m_center;
    QList<QMetaObject::Connection> m_connections;
};
