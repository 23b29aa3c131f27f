#pragma once

#include <QList>
#include <QQuickPaintedItem>

// The density bar: one segment per share, left to right and 2 apart, in `color` at falling
// opacities (VorlaDesignLanguageModel::densitySegments), clipped to a capsule.
class VorlaDensityBar : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> shares READ shares WRITE setShares NOTIFY sharesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit VorlaDensityBar(QQuickItem *parent = nullptr);

    QList<qreal> shares() const { return m_shares; }
    void setShares(const QList<qreal> &shares);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sharesChanged();
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QList<qreal> m_shares;
    QColor m_color = Qt::white;
};
