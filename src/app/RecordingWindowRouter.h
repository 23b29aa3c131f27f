#pragma once

#include "WindowRouter.h"

#include <QSet>
#include <QStringList>

// A window router for tests: records every request ("open:library", "dismiss:onboarding",
// "activate") and keeps the set of open windows, announcing appearances and disappearances
// as the real router does.
class RecordingWindowRouter final : public WindowRouter
{
    Q_OBJECT

public:
    using WindowRouter::WindowRouter;

    void openWindow(const QString &identifier) override;
    void dismissWindow(const QString &identifier) override;
    bool isWindowOpen(const QString &identifier) const override { return m_open.contains(identifier); }
    bool hasVisibleWindows() const override { return !m_open.isEmpty(); }
    void activateApplication() override { m_requests.append(QStringLiteral("activate")); }

    // The user closes a window.
    void closeByUser(const QString &identifier);

    const QStringList &requests() const { return m_requests; }
    QStringList takeRequests() { return std::exchange(m_requests, {}); }
    QSet<QString> openWindows() const { return m_open; }

private:
    QStringList m_requests;
    QSet<QString> m_open;
};
