#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// What the kit's tooltips share: whether one of the kit's menus is open (a tooltip closes while
// one is, so it never stands over the menu its button opened), and where a tooltip goes so that
// it covers none of its neighbours.
class ShellTooltips : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isMenuOpen READ isMenuOpen NOTIFY isMenuOpenChanged)

public:
    explicit ShellTooltips(QObject *parent = nullptr);

    bool isMenuOpen() const { return m_openMenus > 0; }
    // A ShellMenu opens / closes.
    Q_INVOKABLE void menuOpened();
    Q_INVOKABLE void menuClosed();

    // The tooltip's position in `anchor`'s coordinates: the first of `placement` (a
    // ShellTooltipPlacement), below, below trailing, above, trailing and leading that fits the
    // window and covers no text or picture of the panel `anchor` sits in (its nearest clipping
    // ancestor), else the one that covers least. Without such a panel it stays at `placement`.
    Q_INVOKABLE static QPointF place(QQuickItem *anchor, QSizeF size, int placement, qreal gap);

Q_SIGNALS:
    void isMenuOpenChanged();

private:
    int m_openMenus = 0;
};
