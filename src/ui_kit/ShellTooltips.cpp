#include "ShellTooltips.h"

#include "ShellTooltipPlacement.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <optional>

namespace {

constexpr qreal tooltipWindowMargin = 4;

// What a tooltip must leave readable: text and pictures.
bool tooltipMustNotCover(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
           || item->inherits("QQuickImageBase");
}

QRectF tooltipSceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The visible text and pictures under `item`, as far as `clip` lets them show, leaving out
// `anchor` with what it holds.
void collectTooltipNeighbours(const QQuickItem *item, const QQuickItem *anchor, QRectF clip, QList<QRectF> &rects)
{
    if (item == anchor || !item->isVisible() || item->opacity() <= 0)
        return;
    if (item->clip())
        clip &= tooltipSceneRect(item);
    if (clip.isEmpty())
        return;
    if (tooltipMustNotCover(item)) {
        const QRectF shown = tooltipSceneRect(item) & clip;
        if (!shown.isEmpty())
            rects.append(shown);
    }
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children)
        collectTooltipNeighbours(child, anchor, clip, rects);
}

QQuickItem *tooltipPanelOf(QQuickItem *anchor)
{
    for (QQuickItem *parent = anchor->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->clip())
            return parent;
    }
    return nullptr;
}

QRectF tooltipCandidate(const QRectF &anchor, QSizeF size, int placement, qreal gap)
{
    switch (placement) {
    case ShellTooltipPlacement::BelowTrailing:
        return QRectF(QPointF(anchor.right() - size.width(), anchor.bottom() + gap), size);
    case ShellTooltipPlacement::Above:
        return QRectF(QPointF(anchor.center().x() - size.width() / 2, anchor.top() - gap - size.height()), size);
    case ShellTooltipPlacement::Trailing:
        return QRectF(QPointF(anchor.right() + gap, anchor.center().y() - size.height() / 2), size);
    case ShellTooltipPlacement::Leading:
        return QRectF(QPointF(anchor.left() - gap - size.width(), anchor.center().y() - size.height() / 2), size);
    default:
        return QRectF(QPointF(anchor.center().x() - size.width() / 2, anchor.bottom() + gap), size);
    }
}

// The popup keeps itself inside the window along the edge it stands at.
QRectF tooltipKeptInside(QRectF rect, const QRectF &area, int placement)
{
    const bool beside = placement == ShellTooltipPlacement::Trailing || placement == ShellTooltipPlacement::Leading;
    if (beside)
        rect.moveTop(std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
    else
        rect.moveLeft(std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
    return rect;
}

qreal tooltipCoveredArea(const QRectF &rect, const QList<QRectF> &neighbours)
{
    qreal area = 0;
    for (const QRectF &neighbour : neighbours) {
        const QRectF overlap = rect & neighbour;
        area += overlap.width() * overlap.height();
    }
    return area;
}

} // namespace

ShellTooltips::ShellTooltips(QObject *parent)
    : QObject(parent)
{
}

void ShellTooltips::menuOpened()
{
    if (++m_openMenus == 1)
        Q_EMIT isMenuOpenChanged();
}

void ShellTooltips::menuClosed()
{
    if (m_openMenus == 0)
        return;
    if (--m_openMenus == 0)
        Q_EMIT isMenuOpenChanged();
}

QPointF ShellTooltips::place(QQuickItem *anchor, QSizeF size, int placement, qreal gap)
{
    if (!anchor)
        return {};
    const QRectF own = tooltipSceneRect(anchor);
    const auto inAnchor = [anchor](const QRectF &rect) { return anchor->mapFromScene(rect.topLeft()); };
    QQuickItem *panel = tooltipPanelOf(anchor);
    QQuickWindow *window = anchor->window();
    if (!panel || !window)
        return inAnchor(tooltipCandidate(own, size, placement, gap));

    QList<QRectF> neighbours;
    collectTooltipNeighbours(panel, anchor, tooltipSceneRect(panel), neighbours);
    const QRectF area = QRectF(QPointF(0, 0), window->size()).adjusted(tooltipWindowMargin, tooltipWindowMargin, -tooltipWindowMargin, -tooltipWindowMargin);
    std::optional<QRectF> best;
    qreal bestCover = 0;
    for (const int option : {placement, int(ShellTooltipPlacement::Below), int(ShellTooltipPlacement::BelowTrailing),
                             int(ShellTooltipPlacement::Above), int(ShellTooltipPlacement::Trailing),
                             int(ShellTooltipPlacement::Leading)}) {
        const QRectF rect = tooltipKeptInside(tooltipCandidate(own, size, option, gap), area, option);
        if (!area.contains(rect))
            continue;
        const qreal cover = tooltipCoveredArea(rect, neighbours);
        if (cover == 0)
            return inAnchor(rect);
        if (!best || cover < bestCover) {
            best = rect;
            bestCover = cover;
        }
    }
    return inAnchor(best.value_or(tooltipCandidate(own, size, placement, gap)));
}
