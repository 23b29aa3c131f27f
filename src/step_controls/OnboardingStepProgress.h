#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

// What the onboarding step bar shows of the progress: one dot per step and "Step n of m".
// The current step's dot is wide and white, earlier ones grey, later ones dark.
class OnboardingStepProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal dotHeight = 5;
    static constexpr qreal currentDotWidth = 14;
    static constexpr qreal dotWidth = 5;

    explicit OnboardingStepProgress(QObject *parent = nullptr);

    // "Step 2 of 6" for the zero-based index 1 of 6 steps.
    Q_INVOKABLE static QString stepText(int stepIndex, int stepCount);
    Q_INVOKABLE static QColor dotColor(int index, int stepIndex);
    Q_INVOKABLE static qreal dotWidthAt(int index, int stepIndex);
};
