#include "VorlaDensityBar.h"

#include "VorlaDesignLanguageModel.h"

#include <QPainter>
#include <QPainterPath>

VorlaDensityBar::VorlaDensityBar(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VorlaDensityBar::setShares(const QList<qreal> &shares)
{
    if (shares == m_shares)
        return;
    m_shares = shares;
    Q_EMIT sharesChanged();
    update();
}

void VorlaDensityBar::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void VorlaDensityBar::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void VorlaDensityBar::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    const qreal radius = bounds.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(capsule);
    painter->setPen(Qt::NoPen);
    for (const auto &segment : VorlaDesignLanguageModel::densitySegments(m_shares, bounds.width())) {
        QColor fill = m_color;
        fill.setAlphaF(fill.alphaF() * segment.opacity);
        painter->setBrush(fill);
        painter->drawRect(QRectF(segment.x, 0, segment.width, bounds.height()));
    }
}
