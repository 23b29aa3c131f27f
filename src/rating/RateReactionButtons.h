#pragma once

#include "SwipeDirection.h"

#include <QObject>
#include <QPointF>
#include <QString>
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

    Q_PROPERTY(QString flashDirection READ flashDirection NOTIFY changed)
    Q_PROPERTY(QPointF dragOffset READ dragOffset WRITE setDragOffset NOTIFY changed)
    Q_PROPERTY(double progressLeft READ progressLeft NOTIFY changed)
    Q_PROPERTY(double progressUp READ progressUp NOTIFY changed)
    Q_PROPERTY(double progressRight READ progressRight NOTIFY changed)
    Q_PROPERTY(double scaleLeft READ scaleLeft NOTIFY changed)
    Q_PROPERTY(double scaleUp READ scaleUp NOTIFY changed)
    Q_PROPERTY(double scaleRight READ scaleRight NOTIFY changed)

public:
    using QObject::QObject;

    // The lit button's direction, empty for none.
    QString flashDirection() const;
    const std::optional<SwipeDirection> &flash() const { return m_flash; }
    void setFlash(std::optional<SwipeDirection> direction);
    QPointF dragOffset() const { return m_dragOffset; }
    void setDragOffset(QPointF offset);
    // A lit button keeps its size while motion is reduced.
    void setReduceMotion(bool on);
    // No flash, no drag.
    void reset();

    // How far a button is filled (0…1) and its scale, for "left", "up" or "right".
    Q_INVOKABLE double progress(const QString &direction) const;
    Q_INVOKABLE double scale(const QString &direction) const;
    double progressLeft() const { return progress(QStringLiteral("left")); }
    double progressUp() const { return progress(QStringLiteral("up")); }
    double progressRight() const { return progress(QStringLiteral("right")); }
    double scaleLeft() const { return scale(QStringLiteral("left")); }
    double scaleUp() const { return scale(QStringLiteral("up")); }
    double scaleRight() const { return scale(QStringLiteral("right")); }

Q_SIGNALS:
    void changed();

private:
    std::optional<SwipeDirection> m_flash;
    QPointF m_dragOffset;
    bool m_reduceMotion = false;
};
