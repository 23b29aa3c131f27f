#pragma once

#include <QQuickItem>
#include <qqmlintegration.h>

// The onboarding window's set-up, placed behind the onboarding content: whenever it lands in
// a window it makes the window opaque #181818 and at least 880 × 600, and it centres the window
// on its screen once (a new run keeps the window where it is; a Wayland compositor places
// windows itself). The window router brings the window to the front each time it is opened.
// The chrome takes no clicks: they reach the content.
class OnboardingWindowChrome : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool didCenter READ didCenter NOTIFY didCenterChanged)

public:
    static constexpr QSize minimumSize{880, 600};

    explicit OnboardingWindowChrome(QQuickItem *parent = nullptr);

    bool didCenter() const { return m_didCenter; }

    static void setUp(QQuickWindow *window);
    static void centre(QQuickWindow *window);

Q_SIGNALS:
    void didCenterChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void centreOnce();

    bool m_didCenter = false;
};
