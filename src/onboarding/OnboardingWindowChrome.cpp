#include "OnboardingWindowChrome.h"

#include <QQuickWindow>
#include <QScreen>

OnboardingWindowChrome::OnboardingWindowChrome(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void OnboardingWindowChrome::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !value.window)
        return;
    setUp(value.window);
    // The window may still be taking its size while its content is built: it is centred once
    // the current event is over.
    if (!m_didCenter)
        QMetaObject::invokeMethod(this, &OnboardingWindowChrome::centreOnce, Qt::QueuedConnection);
}

void OnboardingWindowChrome::centreOnce()
{
    QQuickWindow *window = this->window();
    if (!window || m_didCenter)
        return;
    m_didCenter = true;
    centre(window);
    Q_EMIT didCenterChanged();
}

void OnboardingWindowChrome::setUp(QQuickWindow *window)
{
    window->setColor(QColor(0x18, 0x18, 0x18));
    if (window->minimumSize() != minimumSize)
        window->setMinimumSize(minimumSize);
}

void OnboardingWindowChrome::centre(QQuickWindow *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->setPosition(available.x() + (available.width() - window->width()) / 2,
                        available.y() + (available.height() - window->height()) / 2);
}
