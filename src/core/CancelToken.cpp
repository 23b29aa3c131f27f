#include "CancelToken.h"

void CancelState::requestCancel()
{
    if (cancelled)
        return;
    cancelled = true;
    Q_EMIT cancelRequested();
}

void CancelState::markFinished()
{
    if (finished)
        return;
    finished = true;
    Q_EMIT finishedRunning();
}
