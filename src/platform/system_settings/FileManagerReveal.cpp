#include "FileManagerReveal.h"

#include "ProgramLauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

namespace FileManagerReveal {

bool openFolder(const QString &path, ProgramLauncher *launcher)
{
    const QString program = launcher->findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    return launcher->startDetached(program, {QFileInfo(path).absolutePath()});
}

void reveal(const QString &path, ProgramLauncher *launcher)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(path, launcher);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path, launcher](QDBusPendingCallWatcher *done) {
        if (done->isError())
            openFolder(path, launcher);
        done->deleteLater();
    });
}

} // namespace FileManagerReveal
