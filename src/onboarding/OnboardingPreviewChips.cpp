#include "OnboardingPreviewChips.h"

#include "OnboardingStep.h"

OnboardingPreviewChips::OnboardingPreviewChips(QObject *parent)
    : QObject(parent)
{
}

QVariantList OnboardingPreviewChips::chips()
{
    QVariantList list;
    for (const OnboardingStep::Step step : OnboardingStep::all())
        list.append(QVariantMap{{QStringLiteral("step"), QVariant::fromValue(step)},
                                {QStringLiteral("label"), OnboardingStep::chipLabel(step)}});
    return list;
}
