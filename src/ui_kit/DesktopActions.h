#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What views do with the desktop by themselves: open a link (UrlOpener), copy text
// (Pasteboard), write a mail about a link. Stores use UrlOpener and Pasteboard directly.
class DesktopActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DesktopActions(QObject *parent = nullptr);

    // Only http(s) and mail links open; false when the link was refused.
    Q_INVOKABLE static bool openUrl(const QUrl &url);
    Q_INVOKABLE static void copyText(const QString &text);
    // Opens a new mail with `subject` whose body is `message`, a blank line and the link (the
    // link alone without a message).
    Q_INVOKABLE static bool emailLink(const QUrl &url, const QString &subject, const QString &message);
};
