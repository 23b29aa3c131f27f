#include "DesignTileFace.h"

#include "PictureNode.h"
#include "RoundedImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <utility>

namespace {

// Faces given other designs as a grid scrolls are drawn again, on the interface's thread and
// mostly at one size. Memory allocated afresh for each picture is handed over by the kernel page
// by page as it is first written (in a virtual machine each page a costly exit), so the pictures
// faces let go of are kept for the next face of their size: one is free once the texture made
// from it, which shares it, is gone (drawing on a picture still shared would copy it first).
// Used on the interface's thread only.
class SparePictures
{
public:
    QImage take(QSize pixels)
    {
        for (qsizetype i = 0; i < m_spares.size(); ++i) {
            if (m_spares.at(i).size() == pixels && m_spares.at(i).isDetached())
                return m_spares.takeAt(i);
        }
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    void giveBack(QImage picture)
    {
        if (picture.isNull())
            return;
        m_spares.append(std::move(picture));
        if (m_spares.size() > capacity)
            m_spares.removeFirst();
    }

private:
    static constexpr qsizetype capacity = 12;
    QList<QImage> m_spares;
};

SparePictures &sparePictures()
{
    static SparePictures spares;
    return spares;
}

} // namespace

DesignTileFace::DesignTileFace(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void DesignTileFace::relayout()
{
    // Measured as a one-line Text measures itself: as wide as its advance, as high as its
    // font's ascent and descent rounded up, the baseline at the ascent.
    const QFontMetricsF titleMetrics(m_titleFont);
    const QFontMetricsF subtitleMetrics(m_subtitleFont);
    const qreal titleHeight = std::ceil(titleMetrics.height());
    const qreal subtitleHeight = std::ceil(subtitleMetrics.height());
    const qreal lineWidth = std::max<qreal>(0, width() - m_captionInset);

    // A text that fits is shown whole, as eliding it would give it back unchanged (eliding
    // lays the text out once more).
    const auto fitted = [](const QFontMetricsF &metrics, const QString &text, qreal advance, qreal width) {
        return advance <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
    };
    if (!m_titleAdvance)
        m_titleAdvance = titleMetrics.horizontalAdvance(m_title);

    Layout layout;
    const qreal titleWidth = std::min(*m_titleAdvance, lineWidth);
    const qreal subtitleWidth = std::max<qreal>(0, lineWidth - titleWidth - m_captionSpacing);
    const bool subtitleShown = !m_subtitle.isEmpty() && subtitleWidth > 0;
    layout.captionHeight = std::max({m_minimumCaptionHeight, titleHeight, subtitleShown ? subtitleHeight : 0.0});
    if (!m_title.isEmpty()) {
        layout.title.text = fitted(titleMetrics, m_title, *m_titleAdvance, titleWidth);
        layout.title.rect = QRectF(m_captionInset, m_captionTop + (layout.captionHeight - titleHeight) / 2, titleWidth,
                                   titleHeight);
        layout.title.ascent = titleMetrics.ascent();
    }
    if (subtitleShown) {
        if (!m_subtitleAdvance)
            m_subtitleAdvance = subtitleMetrics.horizontalAdvance(m_subtitle);
        layout.subtitle.text = fitted(subtitleMetrics, m_subtitle, *m_subtitleAdvance, subtitleWidth);
        layout.subtitle.rect = QRectF(m_captionInset + titleWidth + m_captionSpacing,
                                      m_captionTop + (layout.captionHeight - subtitleHeight) / 2, subtitleWidth,
                                      subtitleHeight);
        layout.subtitle.ascent = subtitleMetrics.ascent();
    }
    const bool moved = layout.captionHeight != m_layout.captionHeight || layout.title.rect != m_layout.title.rect
                       || layout.subtitle.rect != m_layout.subtitle.rect;
    m_layout = layout;
    if (moved)
        Q_EMIT layoutChanged();
    polish();
}

void DesignTileFace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void DesignTileFace::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

void DesignTileFace::updatePolish()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    sparePictures().giveBack(std::exchange(m_picture, paint(ratio)));
    m_textureDirty = true;
    update();
}

QImage DesignTileFace::paint(qreal ratio) const
{
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.isEmpty())
        return {};
    QImage picture = sparePictures().take(pixels);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const qreal wellHeight = std::min(m_frameHeight, height());
    if (wellHeight > 0 && (m_wellColor.alpha() > 0 || m_wellBorderColor.alpha() > 0)) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The wells of a grid's tiles are alike: drawn once and copied into every face.
        const QSize wellPixels(pixels.width(), int(std::ceil(wellHeight * ratio)));
        painter.drawImage(QPointF(0, 0), RoundedImage::filledRectangle(
                                             wellPixels, ratio, m_cornerRadius, m_wellColor, m_wellBorderColor,
                                             {m_frameBorderColor, m_frameBorderWidth, m_frameBorderRadius}));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto drawLine = [&painter](const Line &line, const QFont &font, const QColor &color) {
        if (line.text.isEmpty())
            return;
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(line.rect.left(), line.rect.top() + line.ascent), line.text);
    };
    drawLine(m_layout.title, m_titleFont, m_titleColor);
    drawLine(m_layout.subtitle, m_subtitleFont, m_subtitleColor);
    return picture;
}

QSGNode *DesignTileFace::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    return PictureNode::update(window(), oldNode, m_picture, std::exchange(m_textureDirty, false));
}
