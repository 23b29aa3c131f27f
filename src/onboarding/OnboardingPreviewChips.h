#pragma once

#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

// The step chips of the onboarding preview banner, in step order: each a map with "step" (an
// OnboardingStep value) and "label".
class OnboardingPreviewChips : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)

public:
    explicit OnboardingPreviewChips(QObject *parent = nullptr);

    static QVariantList chips();
};
