#include "ReferenceWorkspaceLayout.h"

ReferenceWorkspaceLayout::ReferenceWorkspaceLayout(QObject *parent)
    : QObject(parent)
{
}

ReferenceWorkspaceLayout::Widths ReferenceWorkspaceLayout::compute(double pageWidth, bool panelHidden)
{
    const bool wide = pageWidth >= wideWidth;
    const bool shows = !panelHidden && pageWidth >= panelMinimumWidth;
    return {shows, wide ? 320.0 : 290.0, shows ? (wide ? 340.0 : 300.0) : 0.0};
}

void ReferenceWorkspaceLayout::setPageWidth(double width)
{
    if (m_pageWidth == width)
        return;
    m_pageWidth = width;
    Q_EMIT changed();
}

void ReferenceWorkspaceLayout::setPanelHidden(bool hidden)
{
    if (m_panelHidden == hidden)
        return;
    m_panelHidden = hidden;
    Q_EMIT changed();
}
