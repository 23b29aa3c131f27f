#include "FigmaMark.h"

#include "Color.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal gridWidth = 38;
constexpr qreal cell = 19;

// A rectangle whose flagged corners are rounded with `radius`.
QPainterPath roundedPath(const QRectF &rect, int corners, qreal radius)
{
    const qreal d = radius * 2;
    QPainterPath path;
    auto corner = [corners](int flag) { return (corners & flag) != 0; };
    path.moveTo(rect.left() + (corner(FigmaMark::TopLeft) ? radius : 0), rect.top());
    if (corner(FigmaMark::TopRight))
        path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    else
        path.lineTo(rect.topRight());
    if (corner(FigmaMark::BottomRight))
        path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    else
        path.lineTo(rect.bottomRight());
    if (corner(FigmaMark::BottomLeft))
        path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    else
        path.lineTo(rect.bottomLeft());
    if (corner(FigmaMark::TopLeft))
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
    else
        path.lineTo(rect.topLeft());
    path.closeSubpath();
    return path;
}

} // namespace

FigmaMark::FigmaMark(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(14, 21);
}

QRectF FigmaMark::frame(const QSizeF &size)
{
    const qreal width = std::min(size.width(), size.height() * 2 / 3);
    const QSizeF fitted(width, width * 3 / 2);
    return QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
}

QList<FigmaMark::Shape> FigmaMark::shapes(const QSizeF &size)
{
    const QRectF canvas = frame(size);
    const qreal s = canvas.width() / gridWidth;
    auto cellRect = [&](qreal x, qreal y) { return QRectF(canvas.x() + x * s, canvas.y() + y * s, cell * s, cell * s); };
    return {
        {cellRect(0, 0), TopLeft | BottomLeft, false, Color::fromHex("F24E1E")},
        {cellRect(19, 0), TopRight | BottomRight, false, Color::fromHex("FF7262")},
        {cellRect(0, 19), TopLeft | BottomLeft, false, Color::fromHex("A259FF")},
        {cellRect(19, 19), 0, true, Color::fromHex("1ABCFE")},
        {cellRect(0, 38), TopLeft | BottomRight | BottomLeft, false, Color::fromHex("0ACF83")},
    };
}

void FigmaMark::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const Shape &shape : shapes(size())) {
        painter->setBrush(shape.color);
        if (shape.ellipse)
            painter->drawEllipse(shape.rect);
        else
            painter->drawPath(roundedPath(shape.rect, shape.roundedCorners, shape.rect.width() / 2));
    }
}
