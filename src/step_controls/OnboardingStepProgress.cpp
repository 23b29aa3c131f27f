#include "OnboardingStepProgress.h"

OnboardingStepProgress::OnboardingStepProgress(QObject *parent)
    : QObject(parent)
{
}

QString OnboardingStepProgress::stepText(int stepIndex, int stepCount)
{
    return QStringLiteral("Step %1 of %2").arg(stepIndex + 1).arg(stepCount);
}

QColor OnboardingStepProgress::dotColor(int index, int stepIndex)
{
    if (index == stepIndex)
        return QColor(0xf8, 0xf8, 0xf8);
    return index < stepIndex ? QColor(0x88, 0x88, 0x88) : QColor(0x2f, 0x2f, 0x2f);
}

qreal OnboardingStepProgress::dotWidthAt(int index, int stepIndex)
{
    return index == stepIndex ? currentDotWidth : dotWidth;
}
