#include "LibraryListRowPill.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

LibraryListRowPill::LibraryListRowPill(QQuickItem *parent)
    : LibraryRowPicture(parent)
{
}

void LibraryListRowPill::follow(const SampleRowFields *fields)
{
    const QString text = fields ? fields->categoryName() : QString();
    if (text == m_text)
        return;
    m_text = text;
    changed();
    Q_EMIT textChanged();
}

void LibraryListRowPill::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    changed();
    Q_EMIT fontChanged();
}

void LibraryListRowPill::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    changed();
    Q_EMIT colorChanged();
}

void LibraryListRowPill::setFillColor(const QColor &color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    changed();
    Q_EMIT fillColorChanged();
}

void LibraryListRowPill::changed()
{
    const QSizeF size = pillSize(m_text, m_font);
    setImplicitSize(size.width(), size.height());
    pictureChanged();
}

QSizeF LibraryListRowPill::pillSize(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return {};
    // As a one-line Text measures itself: as wide as its advance, as high as its font's
    // ascent and descent rounded up.
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text) + 2 * padding, std::ceil(metrics.height()) + 2 * verticalPadding};
}

QImage LibraryListRowPill::picture(const QString &text, const QFont &font, const QColor &color,
                                   const QColor &fillColor, qreal ratio)
{
    const QSizeF size = pillSize(text, font);
    if (size.isEmpty())
        return {};
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The capsule as the software renderer draws a rounded Rectangle: whole-point bounds, the
    // radius rounded down, its corners cut from one antialiased circle and the rest filled.
    const QRect bounds = QRectF(QPointF(0, 0), size).toAlignedRect();
    const int radius = int(std::floor(std::min(bounds.width(), bounds.height()) * 0.5));
    if (radius > 0 && fillColor.alpha() > 0) {
        QImage corner(QSize(qRound(radius * 2 * ratio), qRound(radius * 2 * ratio)), QImage::Format_ARGB32_Premultiplied);
        corner.setDevicePixelRatio(ratio);
        corner.fill(Qt::transparent);
        {
            QPainter cornerPainter(&corner);
            cornerPainter.setRenderHint(QPainter::Antialiasing);
            cornerPainter.setCompositionMode(QPainter::CompositionMode_Source);
            cornerPainter.setPen(Qt::NoPen);
            cornerPainter.setBrush(fillColor);
            cornerPainter.drawEllipse(QRectF(0, 0, radius * 2, radius * 2));
        }
        if (radius * 2 >= bounds.width() && radius * 2 >= bounds.height()) {
            painter.drawImage(QRectF(bounds), corner, QRectF(corner.rect()));
        } else {
            const qreal scaled = qRound(radius * ratio);
            const qreal right = bounds.width() - radius;
            const qreal bottom = bounds.height() - radius;
            painter.drawImage(QRectF(0, 0, radius, radius), corner, QRectF(0, 0, scaled, scaled));
            painter.drawImage(QRectF(right, 0, radius, radius), corner, QRectF(scaled, 0, scaled, scaled));
            painter.drawImage(QRectF(0, bottom, radius, radius), corner, QRectF(0, scaled, scaled, scaled));
            painter.drawImage(QRectF(right, bottom, radius, radius), corner, QRectF(scaled, scaled, scaled, scaled));
        }
        painter.fillRect(QRectF(QPointF(radius, 0), QPointF(bounds.width() - radius, bounds.height())), fillColor);
        painter.fillRect(QRectF(QPointF(0, radius), QPointF(radius, bounds.height() - radius)), fillColor);
        painter.fillRect(QRectF(QPointF(bounds.width() - radius, radius), QPointF(bounds.width(), bounds.height() - radius)),
                         fillColor);
    } else if (fillColor.alpha() > 0) {
        painter.fillRect(bounds, fillColor);
    }
    // The text where a Text anchored in the middle of the capsule sits (at the padding), laid
    // out and drawn as the scene graph draws a Text's glyphs.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    painter.setPen(color);
    for (const QGlyphRun &run : layout.glyphRuns())
        painter.drawGlyphRun(QPointF(padding, verticalPadding), run);
    return image;
}
