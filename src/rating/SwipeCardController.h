#pragma once

#include "SwipeDirection.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

#include <optional>

// The state of one rating card: its displacement, whether it is on screen and whether it is
// leaving. The view feeds it the drag and taps and animates `offset` towards `flyOffTarget`
// or back to zero; the controller decides where the card goes and reports the rating once.
class SwipeCardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(QPointF dragOffset READ dragOffset NOTIFY dragOffsetChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool isExiting READ isExiting NOTIFY isExitingChanged)
    // A rating asked for from outside the card, NoDirection for none.
    Q_PROPERTY(SwipeDirections::Direction requestedSwipe READ requestedSwipe WRITE setRequestedSwipe NOTIFY
                   requestedSwipeChanged)
    // Whether the card leans towards a rating, and which: its tint and badge.
    Q_PROPERTY(bool isTinted READ isTinted NOTIFY offsetChanged)
    Q_PROPERTY(SwipeDirections::Direction tint READ tint NOTIFY offsetChanged)
    Q_PROPERTY(QString ratingLabel READ ratingLabel NOTIFY offsetChanged)
    Q_PROPERTY(double rotation READ rotation NOTIFY offsetChanged)
    Q_PROPERTY(double tintOpacity READ tintOpacity NOTIFY offsetChanged)

public:
    explicit SwipeCardController(QObject *parent = nullptr);

    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset);
    QPointF dragOffset() const { return m_dragOffset; }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool isVisible() const { return m_visible; }
    bool isExiting() const { return m_exiting; }
    SwipeDirection requestedSwipe() const;
    void setRequestedSwipe(SwipeDirection direction);
    bool isTinted() const;
    // Right while the card leans nowhere.
    SwipeDirection tint() const;
    QString ratingLabel() const;
    double rotation() const;
    double tintOpacity() const;

    Q_INVOKABLE void appear();
    // The card is to show another design: it starts over as a new card would, at rest, with no
    // request, no flight and nothing reported yet. Call it while the card is off screen.
    Q_INVOKABLE void startOver();
    // The card left the screen: a fly-off still under way is dropped without a report.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void dragChanged(QPointF translation);
    Q_INVOKABLE void dragEnded(QPointF translation);
    Q_INVOKABLE void tap();
    // Flies off towards `direction`; ignored while leaving or not yet on screen.
    Q_INVOKABLE void flyOff(SwipeDirections::Direction direction);
    // The view's fly-off animation reached its end.
    Q_INVOKABLE void finishFlyOff();

Q_SIGNALS:
    void offsetChanged();
    void dragOffsetChanged();
    void reduceMotionChanged();
    void isVisibleChanged();
    void isExitingChanged();
    void requestedSwipeChanged();
    // The card left towards `direction`; at most once per card.
    void swiped(SwipeDirections::Direction direction);
    void tapped();
    // Animate `offset` back to zero (ease-out 0.2 s).
    void snapBackStarted();
    // Animate `offset` to `target` (ease-in 0.22 s), then call finishFlyOff().
    void flyOffStarted(QPointF target);
    // A fly-off the card could not play to its end (not yet visible, already leaving, taken
    // off the screen): the owner clears its request so that the next one can come.
    void swipeDropped(SwipeDirections::Direction direction);

private:
    bool startFlyOff(SwipeDirection direction);
    void setDragOffset(QPointF offset);
    void setExiting(bool exiting);
    void report(SwipeDirection direction);

    QPointF m_offset;
    QPointF m_dragOffset;
    bool m_reduceMotion = false;
    bool m_visible = false;
    bool m_exiting = false;
    bool m_reported = false;
    std::optional<SwipeDirection> m_flying;
    std::optional<SwipeDirection> m_requested;
};
