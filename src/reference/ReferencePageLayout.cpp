#include "ReferencePageLayout.h"

ReferencePageLayout::ReferencePageLayout(Tab tab, QObject *parent)
    : QObject(parent)
    , m_tab(tab)
{
}

void ReferencePageLayout::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

void ReferencePageLayout::setIsPanelHidden(bool hidden)
{
    if (m_isPanelHidden == hidden)
        return;
    m_isPanelHidden = hidden;
    Q_EMIT isPanelHiddenChanged();
}

void ReferencePageLayout::setIsExpanded(bool expanded)
{
    if (m_isExpanded == expanded)
        return;
    m_isExpanded = expanded;
    Q_EMIT isExpandedChanged();
}

void ReferencePageLayout::setIsPlacingPin(bool placing)
{
    if (m_isPlacingPin == placing)
        return;
    m_isPlacingPin = placing;
    Q_EMIT isPlacingPinChanged();
}
