#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <type_traits>

// In-process notifications between parts of the app that do not hold each other.
// post() delivers synchronously to every observer connected to posted(). A post carries an
// optional object and an optional user-info map (e.g. {"source": "rate"}).
class NotificationCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use the application's notification center")

public:
    explicit NotificationCenter(QObject *parent = nullptr);

    // The process-wide center the app posts on.
    static NotificationCenter *defaultCenter();

    Q_INVOKABLE void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    // Calls `callback(object)` or `callback(object, userInfo)` for every post of `name` while
    // `context` lives.
    template<typename Callback>
    QMetaObject::Connection observe(const QString &name, const QObject *context, Callback callback)
    {
        return connect(this, &NotificationCenter::posted, context,
                       [name, callback](const QString &posted, const QVariant &object, const QVariantMap &userInfo) {
                           if (posted != name)
                               return;
                           if constexpr (std::is_invocable_v<Callback, const QVariant &, const QVariantMap &>)
                               callback(object, userInfo);
                           else
                               callback(object);
                       });
    }

Q_SIGNALS:
    void posted(const QString &name, const QVariant &object, const QVariantMap &userInfo);
};
