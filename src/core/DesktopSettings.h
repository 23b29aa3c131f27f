#pragma once

#include <QCoroTask>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

class Clock;

// Values of the desktop's own settings (animations, window buttons), read without blocking the
// interface. GNOME keys come from the desktop's settings portal (org.freedesktop.portal.Settings)
// or, where no portal answers, from `gsettings` (2 s at most); KDE keys from the user's KDE
// configuration files (kdeglobals, kwinrc). Changes the portal announces arrive as `changed`,
// with the portal's namespace ("org.gnome.desktop.interface", "org.kde.kdeglobals.KDE").
// `gsettings` runs through ProgramRunner, its 2 s counted on `clock` (the computer's when null).
class DesktopSettings : public QObject
{
    Q_OBJECT

public:
    enum class Family { Gnome, Kde };

    explicit DesktopSettings(Clock *clock = nullptr, QObject *parent = nullptr);

    static DesktopSettings *shared();
    // KDE Plasma when XDG_CURRENT_DESKTOP names it; GNOME-like desktops otherwise.
    static Family currentFamily();

    // The value of a GNOME key; an invalid QVariant when neither the portal nor gsettings knows it.
    QCoro::Task<QVariant> readGnome(QString schema, QString key);
    // The value of `key` in `group` of a KDE configuration file; empty when no file sets it.
    QCoro::Task<QString> readKde(QString fileName, QString group, QString key);

    // "true" → true, "'a:b'" → "a:b", "uint32 5" → 5: the text `gsettings get` prints.
    static QVariant parseGSettingsOutput(const QString &output);
    // The value of `key` in `[group]` of a KDE configuration file's text; empty when absent.
    static QString kdeConfigValue(const QString &contents, const QString &group, const QString &key);

Q_SIGNALS:
    void changed(const QString &nameSpace, const QString &key, const QVariant &value);

private Q_SLOTS:
    void portalSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    QCoro::Task<QVariant> readPortal(QString nameSpace, QString key);
    QCoro::Task<QVariant> readGSettings(QString schema, QString key);

    Clock *m_clock = nullptr;
    bool m_watching = false;
};
