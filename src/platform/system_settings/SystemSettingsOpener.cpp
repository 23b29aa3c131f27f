#include "SystemSettingsOpener.h"

#include "DetachedProgramLauncher.h"

#include <QLoggingCategory>
#include <QtGlobal>

Q_LOGGING_CATEGORY(lcSystemSettings, "system-settings")

namespace {

struct Command
{
    QString program;
    QStringList arguments;
};

// The notification settings of each desktop we know, the preferred program first.
QList<Command> notificationCommands(const QStringList &desktops)
{
    for (const QString &desktop : desktops) {
        if (desktop == QLatin1String("gnome") || desktop == QLatin1String("unity"))
            return {{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}}};
        if (desktop == QLatin1String("kde")) {
            const QStringList kcm{QStringLiteral("kcm_notifications")};
            return {{QStringLiteral("systemsettings"), kcm},
                    {QStringLiteral("systemsettings5"), kcm},
                    {QStringLiteral("kcmshell6"), kcm},
                    {QStringLiteral("kcmshell5"), kcm}};
        }
    }
    return {};
}

} // namespace

SystemSettingsOpener::Desktop SystemSettingsOpener::Desktop::fromEnvironment()
{
    Desktop desktop;
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    desktop.currentDesktops = current.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    desktop.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE").toLower();
    return desktop;
}

SystemSettingsOpener::SystemSettingsOpener(Desktop desktop, ProgramLauncher *launcher)
    : m_desktop(std::move(desktop))
    , m_launcher(launcher)
{
}

SettingsPaneOutcome SystemSettingsOpener::openNotificationSettings() const
{
    for (const Command &command : notificationCommands(m_desktop.currentDesktops)) {
        const QString path = m_launcher->findExecutable(command.program);
        if (path.isEmpty())
            continue;
        if (m_launcher->startDetached(path, command.arguments))
            return SettingsPaneOutcome::Opened;
        qCWarning(lcSystemSettings) << "could not start" << path;
    }
    qCInfo(lcSystemSettings) << "no notification settings known for desktop"
                             << m_desktop.currentDesktops;
    return SettingsPaneOutcome::Unavailable;
}

SettingsPaneOutcome SystemSettingsOpener::openScreenRecordingSettings() const
{
    qCInfo(lcSystemSettings) << "screen capture needs no permission setting on"
                             << (m_desktop.sessionType.isEmpty() ? QStringLiteral("this desktop")
                                                                 : m_desktop.sessionType);
    return SettingsPaneOutcome::NotNeeded;
}

SettingsPaneOutcome openNotificationSettings()
{
    DetachedProgramLauncher launcher;
    return SystemSettingsOpener(SystemSettingsOpener::Desktop::fromEnvironment(), &launcher)
        .openNotificationSettings();
}

SettingsPaneOutcome openScreenRecordingSettings()
{
    DetachedProgramLauncher launcher;
    return SystemSettingsOpener(SystemSettingsOpener::Desktop::fromEnvironment(), &launcher)
        .openScreenRecordingSettings();
}
