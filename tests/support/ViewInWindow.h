#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A 400 × 400 window holding a view 400 wide and 200 tall that clips its items when asked: for
// an item placed in sight, below the window's edge (y 400 on) or clipped away by the view
// (y 200 to 400 when clipped).
struct ViewInWindow
{
    explicit ViewInWindow(bool clipped)
    {
        window.resize(400, 400);
        view.setParentItem(window.contentItem());
        view.setSize({400, 200});
        view.setClip(clipped);
    }

    // Shows the window and waits until it is on screen.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QQuickWindow window;
    QQuickItem view;
};
