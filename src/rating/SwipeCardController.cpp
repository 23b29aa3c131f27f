#include "SwipeCardController.h"

#include "SwipeGeometry.h"

SwipeCardController::SwipeCardController(QObject *parent)
    : QObject(parent)
{
}

void SwipeCardController::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}

void SwipeCardController::setDragOffset(QPointF offset)
{
    if (offset == m_dragOffset)
        return;
    m_dragOffset = offset;
    Q_EMIT dragOffsetChanged();
}

void SwipeCardController::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    Q_EMIT reduceMotionChanged();
    Q_EMIT offsetChanged(); // the tilt depends on it
}

void SwipeCardController::setExiting(bool exiting)
{
    if (exiting == m_exiting)
        return;
    m_exiting = exiting;
    Q_EMIT isExitingChanged();
}

SwipeDirection SwipeCardController::requestedSwipe() const
{
    return SwipeDirections::orNone(m_requested);
}

void SwipeCardController::setRequestedSwipe(SwipeDirection direction)
{
    const std::optional<SwipeDirection> requested = direction == SwipeDirection::NoDirection
        ? std::nullopt
        : SwipeDirections::required(direction, "SwipeCardController.requestedSwipe");
    if (requested == m_requested)
        return;
    m_requested = requested;
    Q_EMIT requestedSwipeChanged();
    if (requested && !startFlyOff(*requested))
        Q_EMIT swipeDropped(*requested);
}

bool SwipeCardController::isTinted() const
{
    return SwipeGeometry::tint(m_offset).has_value();
}

SwipeDirection SwipeCardController::tint() const
{
    return SwipeGeometry::tint(m_offset).value_or(SwipeDirection::Right);
}

QString SwipeCardController::ratingLabel() const
{
    return SwipeGeometry::ratingLabel(m_offset);
}

double SwipeCardController::rotation() const
{
    return SwipeGeometry::rotation(m_offset, m_reduceMotion);
}

double SwipeCardController::tintOpacity() const
{
    return SwipeGeometry::tintOpacity(m_offset);
}

void SwipeCardController::appear()
{
    m_visible = true;
    Q_EMIT isVisibleChanged();
    setExiting(false);
    setOffset({});
}

void SwipeCardController::startOver()
{
    m_flying.reset();
    m_reported = false;
    if (m_requested) {
        m_requested.reset();
        Q_EMIT requestedSwipeChanged();
    }
    setDragOffset({});
    setExiting(false);
    setOffset({});
}

void SwipeCardController::disappear()
{
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT isVisibleChanged();
    if (m_flying && !m_reported) {
        const SwipeDirection dropped = *m_flying;
        m_flying.reset();
        Q_EMIT swipeDropped(dropped);
    }
}

void SwipeCardController::dragChanged(QPointF translation)
{
    if (m_exiting)
        return;
    setOffset(translation);
    setDragOffset(translation);
}

void SwipeCardController::dragEnded(QPointF translation)
{
    if (m_exiting)
        return;
    if (const std::optional<SwipeDirection> direction = SwipeGeometry::release(translation)) {
        setOffset(translation);
        flyOff(*direction);
        return;
    }
    setDragOffset({});
    if (m_reduceMotion)
        setOffset({});
    else
        Q_EMIT snapBackStarted();
}

void SwipeCardController::tap()
{
    if (!m_exiting)
        Q_EMIT tapped();
}

void SwipeCardController::flyOff(SwipeDirection direction)
{
    if (const std::optional<SwipeDirection> d = SwipeDirections::required(direction, "SwipeCardController.flyOff"))
        startFlyOff(*d);
}

bool SwipeCardController::startFlyOff(SwipeDirection direction)
{
    if (m_exiting || !m_visible)
        return false;
    setExiting(true);
    setDragOffset({});
    m_flying = direction;
    if (m_reduceMotion) {
        report(direction);
        return true;
    }
    Q_EMIT flyOffStarted(SwipeGeometry::flyOffTarget(direction, m_offset));
    return true;
}

void SwipeCardController::finishFlyOff()
{
    if (m_flying && m_visible)
        report(*m_flying);
}

void SwipeCardController::report(SwipeDirection direction)
{
    if (m_reported)
        return;
    m_reported = true;
    Q_EMIT swiped(direction);
}
