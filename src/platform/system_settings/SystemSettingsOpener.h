#pragma once

#include "ProgramLauncher.h"

#include <QStringList>

enum class SettingsPaneOutcome {
    Opened,      // the desktop's settings were started on the pane
    NotNeeded,   // this desktop asks for no such setting
    Unavailable, // no settings program is known for this desktop, or none could be started
};

// Opens the desktop's own settings where the application asks the user to change something
// it cannot change itself.
class SystemSettingsOpener
{
public:
    struct Desktop
    {
        QStringList currentDesktops; // XDG_CURRENT_DESKTOP, lower case ("gnome", "kde", …)
        QString sessionType;         // XDG_SESSION_TYPE, lower case ("x11", "wayland", …)

        static Desktop fromEnvironment();
    };

    SystemSettingsOpener(Desktop desktop, ProgramLauncher *launcher);

    // The notification settings of GNOME or KDE Plasma, whichever runs.
    SettingsPaneOutcome openNotificationSettings() const;
    // Capturing the screen needs no permission on X11; under Wayland the desktop asks the user
    // itself each time, through its screen-cast portal, and has no pane to open.
    SettingsPaneOutcome openScreenRecordingSettings() const;

private:
    Desktop m_desktop;
    ProgramLauncher *m_launcher;
};

// The application's opener: the running desktop, programs started detached.
SettingsPaneOutcome openNotificationSettings();
SettingsPaneOutcome openScreenRecordingSettings();
