#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the account menu does by itself, beyond the hooks its owner gives it.
class AccountMenuActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AccountMenuActions(QObject *parent = nullptr);

    // Records "signed_out".
    Q_INVOKABLE static void trackSignedOut();
    // Posts "vorlaOpenFindPeople" on the default notification center.
    Q_INVOKABLE static void openFindPeople();
};
