#include "OpenReferenceAction.h"

OpenReferenceAction::OpenReferenceAction(QObject *parent)
    : QObject(parent)
{
}

OpenReferenceAction *OpenReferenceAction::shared()
{
    static auto *action = new OpenReferenceAction;
    return action;
}

void OpenReferenceAction::open(const ReferenceEntry &entry)
{
    Q_EMIT requested(entry);
}
