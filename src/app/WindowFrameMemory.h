#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <qqmlintegration.h>

#include <optional>

class UserDefaults;

// Where a window stood and how large it was, kept in the user defaults under one key so that
// the window opens as the user left it: restore() before it first shows, remember() whenever it
// moves or is resized. A place on no screen of this computer (a display since unplugged) is
// dropped and only the size kept; without a place the window opens in the middle of its screen.
class WindowFrameMemory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application object keeps the windows' frames")

public:
    WindowFrameMemory(UserDefaults *defaults, QString key, QObject *parent = nullptr);

    Q_INVOKABLE void restore(QWindow *window) const;
    Q_INVOKABLE void remember(QWindow *window);

    // The stored frame; none before the first remember().
    std::optional<QRect> frame() const;

private:
    QPointer<UserDefaults> m_defaults;
    QString m_key;
};
