#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <qqmlintegration.h>

// The zoom and pan of the screenshot viewer. Pinches and drags continue from where the last
// one ended and are not limited; the buttons step the zoom by 0.25 within 0.5 and 5.
class ZoomState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal scale READ scale NOTIFY changed FINAL)
    Q_PROPERTY(qreal lastScale READ lastScale NOTIFY changed FINAL)
    Q_PROPERTY(QPointF offset READ offset NOTIFY changed FINAL)
    Q_PROPERTY(QPointF lastOffset READ lastOffset NOTIFY changed FINAL)
    // The zoom as a whole percentage, truncated: "100%", "75%".
    Q_PROPERTY(QString label READ label NOTIFY changed FINAL)

public:
    static constexpr qreal step = 0.25;
    static constexpr qreal minimumScale = 0.5;
    static constexpr qreal maximumScale = 5.0;

    explicit ZoomState(QObject *parent = nullptr);

    qreal scale() const { return m_scale; }
    qreal lastScale() const { return m_lastScale; }
    QPointF offset() const { return m_offset; }
    QPointF lastOffset() const { return m_lastOffset; }
    QString label() const;

    // A pinch: `magnification` is the size relative to the pinch's start (1: unchanged).
    Q_INVOKABLE void pinchChanged(qreal magnification);
    Q_INVOKABLE void pinchEnded();
    // A drag: `translation` is the distance from the drag's start.
    Q_INVOKABLE void dragChanged(QPointF translation);
    Q_INVOKABLE void dragEnded();
    // One step of the wheel with Ctrl held: a pinch of `magnification` that ends at once.
    Q_INVOKABLE void wheelZoom(qreal magnification);

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    void set(qreal scale, qreal lastScale, QPointF offset, QPointF lastOffset);

    qreal m_scale = 1;
    qreal m_lastScale = 1;
    QPointF m_offset;
    QPointF m_lastOffset;
};
