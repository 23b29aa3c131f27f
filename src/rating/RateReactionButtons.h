#pragma once

#include "SwipeDirection.h"

#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

#include <optional>

// The three reaction buttons under the card: how far dragging the card fills each one, and
// the flash of the button whose reaction was just asked for. The rate store owns one; the
// card writes its drag offset here.
class RateReactionButtons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rate store owns its reaction buttons")

    // The lit button's direction, NoDirection for none.
    Q_PROPERTY(SwipeDirections::Direction flashDirection READ flashDirection NOTIFY changed)
    Q_PROPERTY(QPointF dragOffset READ dragOffset WRITE setDragOffset NOTIFY changed)
    Q_PROPERTY(double progressLeft READ progressLeft NOTIFY changed)
    Q_PROPERTY(double progressUp READ progressUp NOTIFY changed)
    Q_PROPERTY(double progressRight READ progressRight NOTIFY changed)
    Q_PROPERTY(double scaleLeft READ scaleLeft NOTIFY changed)
    Q_PROPERTY(double scaleUp READ scaleUp NOTIFY changed)
    Q_PROPERTY(double scaleRight READ scaleRight NOTIFY changed)

public:
    using QObject::QObject;

    SwipeDirection flashDirection() const { return SwipeDirections::orNone(m_flash); }
    const std::optional<SwipeDirection> &flash() const { return m_flash; }
    void setFlash(std::optional<SwipeDirection> direction);
    QPointF dragOffset() const { return m_dragOffset; }
    void setDragOffset(QPointF offset);
    // A lit button keeps its size while motion is reduced.
    void setReduceMotion(bool on);
    // No flash, no drag.
    void reset();

    // How far the button of `direction` is filled (0…1), and its scale.
    double progress(SwipeDirection direction) const;
    double scale(SwipeDirection direction) const;
    double progressLeft() const { return progress(SwipeDirection::Left); }
    double progressUp() const { return progress(SwipeDirection::Up); }
    double progressRight() const { return progress(SwipeDirection::Right); }
    double scaleLeft() const { return scale(SwipeDirection::Left); }
    double scaleUp() const { return scale(SwipeDirection::Up); }
    double scaleRight() const { return scale(SwipeDirection::Right); }

Q_SIGNALS:
    void changed();

private:
    std::optional<SwipeDirection> m_flash;
    QPointF m_dragOffset;
    bool m_reduceMotion = false;
};
