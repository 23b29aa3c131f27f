#include "RateOverlays.h"

void RateOverlays::setShowTutorial(bool on)
{
    if (on == m_showTutorial)
        return;
    m_showTutorial = on;
    Q_EMIT changed();
}

void RateOverlays::setShowHistory(bool on)
{
    if (on == m_showHistory)
        return;
    m_showHistory = on;
    Q_EMIT changed();
    if (!on)
        Q_EMIT sheetClosed();
}

void RateOverlays::setZoomedImage(std::optional<QUrl> url)
{
    if (url == m_zoomImageURL)
        return;
    const bool closed = m_zoomImageURL && !url;
    m_zoomImageURL = std::move(url);
    Q_EMIT changed();
    if (closed)
        Q_EMIT sheetClosed();
}

void RateOverlays::setShowFatigue(bool on)
{
    if (on == m_showFatigue)
        return;
    m_showFatigue = on;
    Q_EMIT changed();
}

void RateOverlays::setShowMilestone(bool on)
{
    if (on == m_showMilestone)
        return;
    m_showMilestone = on;
    Q_EMIT changed();
}

void RateOverlays::reset()
{
    m_showTutorial = false;
    m_showHistory = false;
    m_zoomImageURL.reset();
    m_showFatigue = false;
    m_showMilestone = false;
    Q_EMIT changed();
}
