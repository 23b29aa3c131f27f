#pragma once

#include <QObject>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

// What covers the rate screen: the tutorial, the history and zoom sheets and the fatigue and
// milestone alerts. The rate store owns one and keeps the deck still while a sheet is open;
// the screen presents and dismisses what this says.
class RateOverlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rate store owns its overlays")

    Q_PROPERTY(bool showTutorial READ showTutorial NOTIFY changed)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY changed)
    // Empty while no screenshot is zoomed.
    Q_PROPERTY(QUrl zoomImageURL READ zoomImageURL NOTIFY changed)
    Q_PROPERTY(bool showFatigue READ showFatigue WRITE setShowFatigue NOTIFY changed)
    Q_PROPERTY(bool showMilestone READ showMilestone WRITE setShowMilestone NOTIFY changed)

public:
    using QObject::QObject;

    bool showTutorial() const { return m_showTutorial; }
    void setShowTutorial(bool on);
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool on);
    QUrl zoomImageURL() const { return m_zoomImageURL.value_or(QUrl()); }
    const std::optional<QUrl> &zoomedImage() const { return m_zoomImageURL; }
    void setZoomedImage(std::optional<QUrl> url);
    bool showFatigue() const { return m_showFatigue; }
    void setShowFatigue(bool on);
    bool showMilestone() const { return m_showMilestone; }
    void setShowMilestone(bool on);
    // A sheet (history or zoom) is open over the deck.
    bool coversDeck() const { return m_showHistory || m_zoomImageURL; }
    // Nothing shown.
    void reset();

Q_SIGNALS:
    void changed();
    // The history or the zoom sheet was closed: the screen takes the keys back.
    void sheetClosed();

private:
    bool m_showTutorial = false;
    bool m_showHistory = false;
    std::optional<QUrl> m_zoomImageURL;
    bool m_showFatigue = false;
    bool m_showMilestone = false;
};
