#include "LibraryTitleBandState.h"

#include "CaptureManager.h"
#include "JudgmentStore.h"
#include "LibraryViewModel.h"
#include "ReferenceStore.h"
#include "ToolbarLayout.h"

LibraryTitleBandState::LibraryTitleBandState(LibraryViewModel *model)
    : QObject(model)
    , m_model(model)
{
    connect(model, &LibraryViewModel::chromeChanged, this, &LibraryTitleBandState::changed);
}

// MARK: Controls

bool LibraryTitleBandState::isJudgmentWorkspaceOpen() const
{
    return m_model->isSelected(SidebarItem::judgment) && m_model->judgmentStore()->isWorkspaceOpen();
}

bool LibraryTitleBandState::isFocusedTask() const
{
    return m_model->reference() || m_model->isSelected(SidebarItem::upload) || isJudgmentWorkspaceOpen();
}

QString LibraryTitleBandState::pageIcon() const
{
    return ToolbarLayout::pageIcon(m_model->selectedSidebar(), m_model->libraryTab());
}

QString LibraryTitleBandState::searchPlaceholder() const
{
    return ToolbarLayout::searchPlaceholder(m_model->selectedSidebar(), m_model->libraryTab(),
                                            m_model->selectedCollectionID().has_value(),
                                            m_model->selectedPortfolioProjectID().has_value());
}

ToolbarLayout::LeadingGroup LibraryTitleBandState::leadingGroup() const
{
    return ToolbarLayout::leadingGroup(m_model->reference() != nullptr, m_model->selectedSidebar());
}

qreal LibraryTitleBandState::leadingInsetValue() const
{
    return ToolbarLayout::leadingInset(m_model->reference() != nullptr, m_model->selectedSidebar(), isFocusedTask(),
                                       m_model->isSidebarVisible())
        .value_or(-1);
}

ToolbarLayout::TitleLead LibraryTitleBandState::titleLead() const
{
    return ToolbarLayout::titleLead(m_model->selectedSidebar(), isJudgmentWorkspaceOpen());
}

bool LibraryTitleBandState::showsHistoryArrows() const
{
    return !m_model->isSelected(SidebarItem::settings) && !isFocusedTask();
}

bool LibraryTitleBandState::showsSidebarToggle() const
{
    return !m_model->isSelected(SidebarItem::settings);
}

qreal LibraryTitleBandState::sidebarToggleX() const
{
    return ToolbarLayout::sidebarToggleX(isFocusedTask());
}

QString LibraryTitleBandState::sidebarToggleHelp() const
{
    return ToolbarLayout::sidebarToggleHelp(m_model->isSidebarVisible());
}

ToolbarLayout::NewItem LibraryTitleBandState::newItem() const
{
    if (!showsSearch())
        return ToolbarLayout::NewItem::None;
    return ToolbarLayout::newItem(m_model->selectedSidebar(), m_model->libraryTab(),
                                  m_model->selectedCollectionID().has_value(),
                                  m_model->selectedPortfolioProjectID().has_value());
}

bool LibraryTitleBandState::showsViewTools() const
{
    return showsSearch() && ToolbarLayout::showsViewTools(m_model->selectedSidebar(), m_model->libraryTab());
}

bool LibraryTitleBandState::showsSearch() const
{
    return !m_model->reference() && !m_model->isFullPage();
}

bool LibraryTitleBandState::showsUploadButton() const
{
    return !m_model->reference() && !m_model->isSelected(SidebarItem::upload);
}

QString LibraryTitleBandState::uploadButtonTitle() const
{
    return m_model->captureIdle() ? QStringLiteral("Upload") : QStringLiteral("Continue upload");
}

bool LibraryTitleBandState::uploadBackEnabled() const
{
    const CaptureManager *capture = m_model->captureManager();
    return !capture || !capture->isSavingCapture();
}

// MARK: Actions

void LibraryTitleBandState::backShortcut()
{
    if (m_model->reference()) {
        m_model->leaveReference();
    } else if (isJudgmentWorkspaceOpen()) {
        JudgmentStore *judgment = m_model->judgmentStore();
        if (!judgment->isWorking())
            judgment->closeWorkspace();
    } else if (m_model->isSelected(SidebarItem::upload)) {
        if (uploadBackEnabled())
            m_model->requestLeaveUpload();
    } else if (showsHistoryArrows()) {
        m_model->goBack();
    }
}

void LibraryTitleBandState::forwardShortcut()
{
    if (showsHistoryArrows())
        m_model->goForward();
}

void LibraryTitleBandState::uploadButtonAction()
{
    CaptureManager *capture = m_model->captureManager();
    if (capture && m_model->captureIdle()) {
        capture->setPreselectedCategoryName(m_model->selectedCategoryFilter());
        capture->prepareNewUpload(m_model->selectedCollectionID(), m_model->selectedPortfolioProject());
    }
    m_model->select(SidebarItem::upload);
}

// MARK: Metrics

void LibraryTitleBandState::setWidth(qreal width)
{
    setMetric(m_width, width);
}

void LibraryTitleBandState::setReferenceActionsWidth(qreal width)
{
    setMetric(m_referenceActionsWidth, width);
}

void LibraryTitleBandState::setReferenceLeadingExtent(qreal extent)
{
    setMetric(m_referenceLeadingExtent, extent);
}

void LibraryTitleBandState::setMetric(qreal &metric, qreal value)
{
    if (metric == value)
        return;
    metric = value;
    Q_EMIT metricsChanged();
}

qreal LibraryTitleBandState::referenceTitleWidthValue() const
{
    return ToolbarLayout::referenceTitleWidth(m_width, m_referenceLeadingExtent, m_referenceActionsWidth).value_or(0);
}
