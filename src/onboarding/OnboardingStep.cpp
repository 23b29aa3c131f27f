#include "OnboardingStep.h"

#include <QMetaEnum>

namespace OnboardingStep {

QList<Step> all()
{
    return {Step::welcome, Step::account, Step::profile, Step::notifications, Step::collect, Step::connect};
}

int index(Step step)
{
    return int(step);
}

QString rawValue(Step step)
{
    return QString::fromLatin1(QMetaEnum::fromType<Step>().valueToKey(int(step)));
}

std::optional<Step> fromRawValue(const QString &text)
{
    for (const Step step : all()) {
        if (rawValue(step) == text)
            return step;
    }
    return std::nullopt;
}

QList<Step> stepsAfter(Step step)
{
    return all().mid(index(step) + 1);
}

bool isSplitLayout(Step step)
{
    return index(step) < index(Step::notifications);
}

QString chipLabel(Step step)
{
    switch (step) {
    case Step::welcome:
        return QStringLiteral("Welcome");
    case Step::account:
        return QStringLiteral("Sign in");
    case Step::profile:
        return QStringLiteral("Profile");
    case Step::notifications:
        return QStringLiteral("Alerts");
    case Step::collect:
        return QStringLiteral("Collect");
    case Step::connect:
        return QStringLiteral("Connect");
    }
    return {};
}

} // namespace OnboardingStep
