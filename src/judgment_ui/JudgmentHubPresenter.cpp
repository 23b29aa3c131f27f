#include "JudgmentHubPresenter.h"

#include "JudgmentStore.h"

#include <QCoroTask>

#include <algorithm>

namespace {

// Loads the store, then opens the next judgment unless the history tab is showing or a
// judgment of a chosen design was asked for meanwhile.
QCoro::Task<> openPage(QPointer<JudgmentStore> store)
{
    const quint64 asked = store->startRequests();
    QCoro::Task<> loading = store->load();
    co_await std::move(loading);
    if (!store || store->selectedTab() != 0 || store->startRequests() != asked)
        co_return;
    QCoro::Task<> next = store->startNextJudgment();
    co_await std::move(next);
}

} // namespace

JudgmentHubPresenter::JudgmentHubPresenter(QObject *parent)
    : QObject(parent)
{
}

JudgmentHubPresenter::MainArea JudgmentHubPresenter::mainArea(const Inputs &inputs)
{
    if (inputs.isWorkspaceOpen)
        return MainArea::Workspace;
    if (!inputs.settingsLoaded)
        return inputs.isLoading ? MainArea::Opening : MainArea::LoadFailed;
    if (!inputs.interviewsEnabled)
        return MainArea::Unavailable;
    return MainArea::Tabs;
}

JudgmentHubPresenter::DesignsState JudgmentHubPresenter::designsState(const Inputs &inputs)
{
    if (inputs.hasDesignsError)
        return DesignsState::Failed;
    if (inputs.designCount == 0)
        return inputs.isLoading ? DesignsState::Loading : DesignsState::Empty;
    return DesignsState::Card;
}

int JudgmentHubPresenter::shownIndex(int designIndex, int count)
{
    return count > 0 ? std::clamp(designIndex, 0, count - 1) : -1;
}

int JudgmentHubPresenter::nextIndex(int designIndex, int count)
{
    return count > 0 ? (designIndex + 1) % count : 0;
}

QString JudgmentHubPresenter::startTitle(const Inputs &inputs)
{
    return inputs.hasDraft ? QStringLiteral("Resume judgment") : QStringLiteral("Start judgment");
}

double JudgmentHubPresenter::imageHeight(double availableHeight)
{
    return std::max(availableHeight - 365, 180.0);
}

void JudgmentHubPresenter::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        for (auto signal : {&JudgmentStore::isWorkspaceOpenChanged, &JudgmentStore::isLoadingChanged,
                            &JudgmentStore::isWorkingChanged, &JudgmentStore::settingsChanged,
                            &JudgmentStore::draftChanged, &JudgmentStore::designsChanged,
                            &JudgmentStore::designsErrorChanged, &JudgmentStore::selectedTabChanged})
            connect(m_store, signal, this, &JudgmentHubPresenter::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void JudgmentHubPresenter::setDesignIndex(int index)
{
    if (index == m_designIndex)
        return;
    m_designIndex = index;
    Q_EMIT designIndexChanged();
    Q_EMIT changed();
}

JudgmentHubPresenter::Inputs JudgmentHubPresenter::inputs() const
{
    if (!m_store)
        return {};
    const std::optional<JudgmentSettings> &settings = m_store->settings();
    return {m_store->isWorkspaceOpen(),         m_store->isLoading(),
            m_store->isWorking(),               settings.has_value(),
            settings && settings->interviewsEnabled, m_store->hasDraft(),
            m_store->designsError().has_value(), int(m_store->designs().size())};
}

std::optional<JudgmentDesign> JudgmentHubPresenter::shownDesign() const
{
    if (!m_store)
        return std::nullopt;
    const int index = shownIndex(m_designIndex, int(m_store->designs().size()));
    return index < 0 ? std::nullopt : std::optional(m_store->designs().at(index));
}

bool JudgmentHubPresenter::isHistoryTab() const
{
    return m_store && m_store->selectedTab() != 0;
}

QString JudgmentHubPresenter::subtitle() const
{
    return isHistoryTab() ? QStringLiteral("Your past judgments")
                          : QStringLiteral("Look closely. What works, and what would you change?");
}

QString JudgmentHubPresenter::tabButtonText() const
{
    return isHistoryTab() ? QStringLiteral("Back to designs") : QStringLiteral("History");
}

QString JudgmentHubPresenter::tabButtonSymbol() const
{
    return isHistoryTab() ? QStringLiteral("chevron.left") : QStringLiteral("clock.arrow.circlepath");
}

QString JudgmentHubPresenter::draftDesignName() const
{
    return m_store && m_store->draft() ? m_store->draft()->design.name : QString();
}

QString JudgmentHubPresenter::shownDesignID() const
{
    const std::optional<JudgmentDesign> design = shownDesign();
    return design ? design->id.toString(QUuid::WithoutBraces) : QString();
}

QString JudgmentHubPresenter::shownDesignName() const
{
    const std::optional<JudgmentDesign> design = shownDesign();
    return design ? design->name : QString();
}

QString JudgmentHubPresenter::shownScreenshotPath() const
{
    const std::optional<JudgmentDesign> design = shownDesign();
    return design ? design->screenshotPath : QString();
}

bool JudgmentHubPresenter::startEnabled() const
{
    const Inputs state = inputs();
    return !state.isWorking && !state.isLoading;
}

void JudgmentHubPresenter::showNextDesign()
{
    if (!nextDesignEnabled())
        return;
    setDesignIndex(nextIndex(m_designIndex, inputs().designCount));
}

void JudgmentHubPresenter::toggleTab()
{
    if (!m_store)
        return;
    const int tab = m_store->selectedTab() == 0 ? 1 : 0;
    m_store->setSelectedTab(tab);
    if (tab == 0)
        m_store->requestNext();
}

void JudgmentHubPresenter::startShown()
{
    const QString id = shownDesignID();
    if (m_store && !id.isEmpty() && startEnabled())
        m_store->requestStart(id, QStringLiteral("other"));
}

void JudgmentHubPresenter::open()
{
    if (m_store)
        openPage(m_store);
}
