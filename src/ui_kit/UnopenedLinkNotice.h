#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The link the shared UrlOpener could not open, for its window to show (ShellUnopenedLinkBanner)
// until the user dismisses it. Each window keeps one: a link that fails again while shown
// changes nothing, a new one takes its place. Where the window the user is in keeps a notice of
// its own, only that one shows the link; otherwise every window that keeps one does.
class UnopenedLinkNotice : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QString link READ link NOTIFY linkChanged)

public:
    explicit UnopenedLinkNotice(QObject *parent = nullptr);
    ~UnopenedLinkNotice() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    // The link to open by hand; empty while there is none to show.
    QString link() const { return m_link; }

    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void windowChanged();
    void linkChanged();

private:
    void show(const QUrl &url);
    bool anotherWindowShows() const;

    QPointer<QWindow> m_window;
    QString m_link;
};
