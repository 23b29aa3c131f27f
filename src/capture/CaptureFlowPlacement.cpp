#include "CaptureFlowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace CaptureFlowPlacement {

int screenUnder(const QList<Screen> &screens, const QPoint &pointer, int primary)
{
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i].geometry.contains(pointer))
            return i;
    }
    return primary >= 0 && primary < screens.size() ? primary : -1;
}

int maximumHeightOn(const Screen &screen)
{
    return std::min(screen.availableGeometry.height() - 40, maximumHeight);
}

QRect frame(const Screen &screen, int height)
{
    const QRect area = screen.availableGeometry;
    return QRect(area.x() + area.width() / 2 - width / 2, area.top() + 60, width, height);
}

QList<Screen> screens()
{
    QList<Screen> list;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (const QScreen *screen : all)
        list.append(Screen{screen->geometry(), screen->availableGeometry()});
    return list;
}

QScreen *screenUnderMouse()
{
    const QList<QScreen *> all = QGuiApplication::screens();
    const int index = screenUnder(screens(), QCursor::pos(), int(all.indexOf(QGuiApplication::primaryScreen())));
    return index >= 0 ? all[index] : nullptr;
}

} // namespace CaptureFlowPlacement
