#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// In-process notifications between parts of the app that do not hold each other.
// post() delivers synchronously to every observer connected to posted().
class NotificationCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use the application's notification center")

public:
    explicit NotificationCenter(QObject *parent = nullptr);

    // The process-wide center the app posts on.
    static NotificationCenter *defaultCenter();

    Q_INVOKABLE void post(const QString &name, const QVariant &object = {});

    // Calls `callback(object)` for every post of `name` while `context` lives.
    template<typename Callback>
    QMetaObject::Connection observe(const QString &name, const QObject *context, Callback callback)
    {
        return connect(this, &NotificationCenter::posted, context,
                       [name, callback](const QString &posted, const QVariant &object) {
                           if (posted == name)
                               callback(object);
                       });
    }

Q_SIGNALS:
    void posted(const QString &name, const QVariant &object);
};
