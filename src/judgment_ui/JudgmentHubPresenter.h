#pragma once

#include "JudgmentDesign.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "JudgmentStore.h"

// What the judgment hub shows: the main area (opening, failed, unavailable or the tabs), the
// designs tab (failed, loading, all caught up or one design's card), the design shown at the
// page's `designIndex` (clamped to the last design), the "Next design" rule, the start
// button's title and the header's texts.
class JudgmentHubPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int designIndex READ designIndex WRITE setDesignIndex NOTIFY designIndexChanged)
    Q_PROPERTY(MainArea mainArea READ mainArea NOTIFY changed)
    Q_PROPERTY(DesignsState designsState READ designsState NOTIFY changed)
    Q_PROPERTY(bool isHistoryTab READ isHistoryTab NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString tabButtonText READ tabButtonText NOTIFY changed)
    Q_PROPERTY(QString tabButtonSymbol READ tabButtonSymbol NOTIFY changed)
    Q_PROPERTY(bool settingsEnabled READ settingsEnabled NOTIFY changed)
    Q_PROPERTY(QString draftDesignName READ draftDesignName NOTIFY changed)
    Q_PROPERTY(QString shownDesignID READ shownDesignID NOTIFY changed)
    Q_PROPERTY(QString shownDesignName READ shownDesignName NOTIFY changed)
    Q_PROPERTY(QString shownScreenshotPath READ shownScreenshotPath NOTIFY changed)
    Q_PROPERTY(bool nextDesignEnabled READ nextDesignEnabled NOTIFY changed)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY changed)
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY changed)

public:
    // What fills the page: the open workspace, the first load, a failed load, judgments
    // switched off, or the tabs.
    enum class MainArea { Workspace, Opening, LoadFailed, Unavailable, Tabs };
    Q_ENUM(MainArea)
    // The designs tab: a failed load, a load, no designs, or the design's card.
    enum class DesignsState { Failed, Loading, Empty, Card };
    Q_ENUM(DesignsState)

    static inline const QString loadFailure = QStringLiteral("Couldn\u2019t load Design Judgment.");

    explicit JudgmentHubPresenter(QObject *parent = nullptr);

    // What the store holds that the hub's choices depend on.
    struct Inputs
    {
        bool isWorkspaceOpen = false;
        bool isLoading = false;
        bool isWorking = false;
        bool settingsLoaded = false;
        bool interviewsEnabled = false;
        bool hasDraft = false;
        bool hasDesignsError = false;
        int designCount = 0;
    };

    static MainArea mainArea(const Inputs &inputs);
    static DesignsState designsState(const Inputs &inputs);
    // min(designIndex, count − 1); −1 without designs.
    static int shownIndex(int designIndex, int count);
    // (designIndex + 1) modulo the count.
    static int nextIndex(int designIndex, int count);
    static bool nextDesignEnabled(const Inputs &inputs) { return !inputs.isWorking && inputs.designCount >= 2; }
    static QString startTitle(const Inputs &inputs);
    // The design picture's height for the page's available height: minus 365, at least 180.
    Q_INVOKABLE static double imageHeight(double availableHeight);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);
    int designIndex() const { return m_designIndex; }
    void setDesignIndex(int index);

    MainArea mainArea() const { return mainArea(inputs()); }
    DesignsState designsState() const { return designsState(inputs()); }
    bool isHistoryTab() const;
    QString subtitle() const;
    QString tabButtonText() const;
    QString tabButtonSymbol() const;
    bool settingsEnabled() const { return inputs().settingsLoaded; }
    QString draftDesignName() const;
    QString shownDesignID() const;
    QString shownDesignName() const;
    QString shownScreenshotPath() const;
    bool nextDesignEnabled() const { return nextDesignEnabled(inputs()); }
    QString startTitle() const { return startTitle(inputs()); }
    bool startEnabled() const;

    // Shows the following design of the queue.
    Q_INVOKABLE void showNextDesign();
    // Switches between the designs and history tabs; back on the designs tab it opens the
    // next judgment at once.
    Q_INVOKABLE void toggleTab();
    // Starts (or resumes) a judgment of the shown design.
    Q_INVOKABLE void startShown();
    // The page came on screen: loads, then on the designs tab opens the next judgment.
    Q_INVOKABLE void open();

Q_SIGNALS:
    void storeChanged();
    void designIndexChanged();
    void changed();

private:
    Inputs inputs() const;
    std::optional<JudgmentDesign> shownDesign() const;

    QPointer<JudgmentStore> m_store;
    int m_designIndex = 0;
};
