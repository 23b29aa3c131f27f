#pragma once

#include <QObject>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

class DesktopSettings;
class QJSEngine;
class QQmlEngine;

// Whether the user asked the desktop for less motion. Every animation of the interface reads
// `reduceMotion` and shows its end state at once while it is true.
//
// The desktop's answer: GNOME's org.gnome.desktop.interface enable-animations (false → reduce),
// KDE's AnimationDurationFactor in kdeglobals (0 → reduce). Until an answer arrives, or when
// the desktop says nothing, motion stays on.
class MotionPreference : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    // No default constructor: QML then takes the shared object from create().
    explicit MotionPreference(QObject *parent);

    // The application's preference (what QML sees). It follows the desktop once the
    // application calls followDesktop().
    static MotionPreference *shared();
    static MotionPreference *create(QQmlEngine *, QJSEngine *engine);

    bool reduceMotion() const { return m_reduceMotion; }

    // Reads the desktop's setting and follows the changes the settings portal announces.
    void followDesktop(DesktopSettings *settings);
    // What the desktop said; nullopt (unknown) keeps motion on.
    void setDesktopAnswer(std::optional<bool> reduce);

    // enable-animations: a Boolean (or its text); anything else is unknown.
    static std::optional<bool> reduceFromGnome(const QVariant &enableAnimations);
    // AnimationDurationFactor: a number, 0 meaning no animation; anything else is unknown.
    static std::optional<bool> reduceFromKde(const QVariant &animationDurationFactor);

Q_SIGNALS:
    void reduceMotionChanged();

private:
    void readDesktop(DesktopSettings *settings);
    void applyChange(const QString &nameSpace, const QString &key, const QVariant &value);

    bool m_reduceMotion = false;
};
