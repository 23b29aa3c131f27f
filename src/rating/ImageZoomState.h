#pragma once

#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

// The zoom and pan of the image zoom sheet. Pinches, Ctrl+wheel and the "+"/"−" keys change
// `scale` on top of `lastScale`; drags move the image while it is zoomed beyond 1.05, from
// where the last drag left it. Resets and double clicks are `animated` changes (0.3 s eased);
// gesture changes follow the pointer.
class ImageZoomState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(double lastScale READ lastScale NOTIFY changed)
    Q_PROPERTY(QPointF offset READ offset NOTIFY changed)
    Q_PROPERTY(QPointF lastOffset READ lastOffset NOTIFY changed)
    Q_PROPERTY(bool isZoomed READ isZoomed NOTIFY changed)
    // True while the last change is one to animate (a reset or a double click).
    Q_PROPERTY(bool animated READ animated NOTIFY changed)

public:
    static constexpr double zoomedAbove = 1.05;
    static constexpr double doubleClickScale = 3.0;
    // One "+" / "−" key press or wheel notch.
    static constexpr double stepFactor = 1.25;

    explicit ImageZoomState(QObject *parent = nullptr);

    double scale() const { return m_scale; }
    double lastScale() const { return m_lastScale; }
    QPointF offset() const { return m_offset; }
    QPointF lastOffset() const { return m_lastOffset; }
    bool isZoomed() const { return m_scale > zoomedAbove; }
    bool animated() const { return m_animated; }

    Q_INVOKABLE void pinchChanged(double magnification);
    Q_INVOKABLE void pinchEnded();
    Q_INVOKABLE void dragChanged(QPointF translation);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void toggleZoom();
    Q_INVOKABLE void reset();
    // One whole pinch by `factor`: a key press or a wheel notch.
    Q_INVOKABLE void step(double factor);
    Q_INVOKABLE void zoomIn() { step(stepFactor); }
    Q_INVOKABLE void zoomOut() { step(1.0 / stepFactor); }

Q_SIGNALS:
    void changed();

private:
    void apply(double scale, QPointF offset, bool animated);

    double m_scale = 1;
    double m_lastScale = 1;
    QPointF m_offset;
    QPointF m_lastOffset;
    bool m_animated = false;
};
