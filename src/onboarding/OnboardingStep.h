#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

// The steps of the onboarding, in the order the flow shows them. A step's index is its place
// in this order (analytics send it); its raw value is its name.
namespace OnboardingStep {
Q_NAMESPACE
QML_ELEMENT

enum class Step {
    welcome,
    account,
    profile,
    notifications,
    collect,
    connect,
};
Q_ENUM_NS(Step)

inline constexpr int count = 6;

QList<Step> all();
int index(Step step);
QString rawValue(Step step);
// Exactly the raw values above; nothing for any other text.
std::optional<Step> fromRawValue(const QString &text);
// Every step after `step`, in order.
QList<Step> stepsAfter(Step step);
// Welcome, account and profile share the window with the globe.
bool isSplitLayout(Step step);
// The preview banner's chip label ("Welcome", "Sign in", "Profile", "Alerts", "Collect",
// "Connect").
QString chipLabel(Step step);

} // namespace OnboardingStep
