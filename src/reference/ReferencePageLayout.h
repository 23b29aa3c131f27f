#pragma once

#include <QObject>
#include <qqmlintegration.h>

// How a reference page is laid out: the side panel's tab and whether it is hidden, the media
// expanded over the page, and pin mode (the next click on the media places a note's pin). The
// reference store owns one and moves it as notes open and close; the page binds to it.
class ReferencePageLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reference store owns its page layout")
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool isPanelHidden READ isPanelHidden WRITE setIsPanelHidden NOTIFY isPanelHiddenChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setIsExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(bool isPlacingPin READ isPlacingPin WRITE setIsPlacingPin NOTIFY isPlacingPinChanged)

public:
    enum class Tab { Discussion, Annotations };
    Q_ENUM(Tab)

    explicit ReferencePageLayout(Tab tab, QObject *parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    bool isPanelHidden() const { return m_isPanelHidden; }
    void setIsPanelHidden(bool hidden);
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool expanded);
    bool isPlacingPin() const { return m_isPlacingPin; }
    void setIsPlacingPin(bool placing);

Q_SIGNALS:
    void tabChanged();
    void isPanelHiddenChanged();
    void isExpandedChanged();
    void isPlacingPinChanged();

private:
    Tab m_tab;
    bool m_isPanelHidden = false;
    bool m_isExpanded = false;
    bool m_isPlacingPin = false;
};
