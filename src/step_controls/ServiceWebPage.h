#pragma once

#include "ServiceEndpoints.h"

#include <QObject>
#include <QUrl>
#include <qqmlintegration.h>

// Pages of the service's web site, opened in the user's browser.
//
//   ServiceWebPage.openServiceWebPage("/forgot-password")   // QML
class ServiceWebPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ServiceWebPage(QObject *parent = nullptr);

    // A text beginning with "http" is taken as a complete address. Any other is appended, as it
    // is, to the web origin (the web host without a trailing slash), so a path begins with "/".
    // Empty when the result is not a valid absolute address, or when the appended text would
    // lead away from the web host ("@other.example", ".other.example", ":8080").
    static QUrl serviceWebURL(const QString &text, const QUrl &webHost = ServiceEndpoints::current().webHost);
    // Opens serviceWebURL(text) through the shared link opener; nothing for an empty one.
    Q_INVOKABLE static void openServiceWebPage(const QString &text);
};
