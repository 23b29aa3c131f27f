#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Addresses of people's public profile pages on the service's web host.
class ProfileURL : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ProfileURL(QObject *parent = nullptr);

    // "<web host>/<username>", the username as one path piece (percent-encoded, so it cannot
    // add pieces, a query or a fragment). Empty for an empty username.
    static QUrl forUsername(const QString &username, const QUrl &webHost);
    Q_INVOKABLE static QUrl forUsername(const QString &username);
    // The address as a page shows it: the host, its port when it has one, and the path
    // ("vorla.app/walker", "127.0.0.1:54321/walker"). Empty for an empty address.
    Q_INVOKABLE static QString shownAddress(const QUrl &url);
};
