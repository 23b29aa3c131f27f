#include "LibraryListRowDots.h"

#include "SampleRowFields.h"

#include <QPainter>

#include <cmath>

LibraryListRowDots::LibraryListRowDots(QQuickItem *parent)
    : LibraryRowPicture(parent)
{
    setImplicitHeight(dotSize);
}

void LibraryListRowDots::follow(const SampleRowFields *fields)
{
    const QList<QColor> colors = fields ? fields->palette() : QList<QColor>();
    if (colors == m_colors)
        return;
    m_colors = colors;
    const qsizetype count = colors.size();
    setImplicitWidth(count > 0 ? double(count) * dotSize + double(count - 1) * dotSpacing : 0);
    pictureChanged();
    Q_EMIT colorsChanged();
}

QImage LibraryListRowDots::picture(const QList<QColor> &colors, qreal ratio)
{
    if (colors.isEmpty())
        return {};
    const qsizetype count = colors.size();
    const QSizeF size(double(count) * dotSize + double(count - 1) * dotSpacing, dotSize);
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < count; ++i) {
        painter.setBrush(colors.at(i));
        painter.drawEllipse(QRectF(double(i) * (dotSize + dotSpacing), 0, dotSize, dotSize));
    }
    return image;
}
