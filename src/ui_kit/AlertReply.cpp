#include "AlertReply.h"

AlertReply::AlertReply(const CancelToken &token, QObject *parent)
    : QObject(parent)
{
    if (CancelState *state = token.state())
        connect(state, &CancelState::cancelRequested, this, [this] { finish(-1); });
}

void AlertReply::finish(int index)
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(index);
}
