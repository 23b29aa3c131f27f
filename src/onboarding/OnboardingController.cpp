#include "OnboardingController.h"

OnboardingController::OnboardingController(QObject *parent)
    : QObject(parent)
{
}

void OnboardingController::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void OnboardingController::restart()
{
    m_runID = QUuid::createUuid();
    Q_EMIT runIDChanged();
}
