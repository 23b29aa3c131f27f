#pragma once

#include "CaptureManager.h"

#include <QPointer>

// Points a step's manager at another capture manager and drops every connection the old one had to
// `receiver`. False when it is the same manager: the caller then neither connects nor notifies.
inline bool rebindCaptureManager(QPointer<CaptureManager> &current, CaptureManager *manager, QObject *receiver)
{
    if (current == manager)
        return false;
    if (current)
        current->disconnect(receiver);
    current = manager;
    return true;
}
