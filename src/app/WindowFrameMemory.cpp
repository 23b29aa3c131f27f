#include "WindowFrameMemory.h"

#include "UserDefaults.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

namespace {

// Smaller than this the window was not meant to be.
constexpr int smallestKeptWindowSide = 200;

bool frameIsOnSomeScreen(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.cbegin(), screens.cend(),
                       [&frame](const QScreen *screen) { return screen->availableGeometry().intersects(frame); });
}

} // namespace

WindowFrameMemory::WindowFrameMemory(UserDefaults *defaults, QString key, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_key(std::move(key))
{
}

std::optional<QRect> WindowFrameMemory::frame() const
{
    const std::optional<QJsonValue> stored = m_defaults ? m_defaults->value(m_key) : std::nullopt;
    if (!stored || !stored->isObject())
        return std::nullopt;
    const QJsonObject object = stored->toObject();
    const QRect frame(object.value(QLatin1String("x")).toInt(), object.value(QLatin1String("y")).toInt(),
                      object.value(QLatin1String("width")).toInt(), object.value(QLatin1String("height")).toInt());
    if (frame.width() < smallestKeptWindowSide || frame.height() < smallestKeptWindowSide)
        return std::nullopt;
    return frame;
}

// The window's frame in the middle of its screen's free area, its top left kept on the screen.
static void centreOnItsScreen(QWindow *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(area.center());
    window->setPosition(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void WindowFrameMemory::restore(QWindow *window) const
{
    if (!window)
        return;
    const std::optional<QRect> stored = frame();
    if (stored && frameIsOnSomeScreen(*stored)) {
        window->setGeometry(*stored);
        return;
    }
    if (stored)
        window->resize(stored->size());
    // No place of its own yet (the first window after the onboarding), or one on a screen that
    // is gone: the middle of the screen, where the window manager would not put it by itself.
    centreOnItsScreen(window);
}

void WindowFrameMemory::remember(QWindow *window)
{
    if (!window || !m_defaults || window->width() < smallestKeptWindowSide || window->height() < smallestKeptWindowSide)
        return;
    if (window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return; // the frame to come back to is the one before
    const QRect frame = window->geometry();
    const QJsonObject stored{{QStringLiteral("x"), frame.x()},
                             {QStringLiteral("y"), frame.y()},
                             {QStringLiteral("width"), frame.width()},
                             {QStringLiteral("height"), frame.height()}};
    if (m_defaults->value(m_key) != QJsonValue(stored))
        m_defaults->setValue(m_key, stored);
}
