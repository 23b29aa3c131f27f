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

void OnboardingController::setRunID(const QUuid &runID)
{
    if (m_runID == runID)
        return;
    m_runID = runID;
    Q_EMIT runIDChanged();
}

void OnboardingController::restart()
{
    setRunID(QUuid::createUuid());
}

void OnboardingController::finishRun(bool startFirstSession)
{
    if (m_mode == Mode::preview)
        Q_EMIT dismissRequested();
    else
        Q_EMIT runFinished(startFirstSession);
}

void OnboardingController::contentDisappeared()
{
    setMode(Mode::live);
}
