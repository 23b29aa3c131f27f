#pragma once

#include <QByteArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QTest>

// Hosting kit components in a window and driving them with the mouse and keyboard.
namespace KitWindow {

// QML of a visible window of `size` on the kit's dark background holding `body`, so that
// popups, focus and input work.
inline QByteArray inWindow(const QByteArray &body, QSize size = {640, 480})
{
    return "import QtQuick\nimport Vorla.UiKit\nWindow { width: " + QByteArray::number(size.width())
           + "; height: " + QByteArray::number(size.height()) + "; visible: true; color: \"#181818\"\n" + body
           + "\n}\n";
}

inline QQuickItem *find(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QLatin1String(name));
}

inline void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

inline void type(QQuickWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace KitWindow
