#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The widths of the reference page's three parts for the page's width: the side panel shows
// from 900 wide unless the user hid it; column and panel widen from 1180.
class ReferenceWorkspaceLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY changed)
    Q_PROPERTY(bool panelHidden READ panelHidden WRITE setPanelHidden NOTIFY changed)
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY changed)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY changed)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY changed)

public:
    struct Widths
    {
        bool showsPanel = false;
        double column = 0;
        double panel = 0; // 0 while the panel is not shown

        friend bool operator==(const Widths &, const Widths &) = default;
    };

    static constexpr double panelMinimumWidth = 900;
    static constexpr double wideWidth = 1180;

    explicit ReferenceWorkspaceLayout(QObject *parent = nullptr);

    static Widths compute(double pageWidth, bool panelHidden);

    double pageWidth() const { return m_pageWidth; }
    void setPageWidth(double width);
    bool panelHidden() const { return m_panelHidden; }
    void setPanelHidden(bool hidden);
    bool showsPanel() const { return compute(m_pageWidth, m_panelHidden).showsPanel; }
    double columnWidth() const { return compute(m_pageWidth, m_panelHidden).column; }
    double panelWidth() const { return compute(m_pageWidth, m_panelHidden).panel; }

Q_SIGNALS:
    void changed();

private:
    double m_pageWidth = 0;
    bool m_panelHidden = false;
};
