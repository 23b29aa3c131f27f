#include "RecorderPhase.h"

QString RecorderPhase::name() const
{
    switch (kind) {
    case Kind::Idle:
        return QStringLiteral("idle");
    case Kind::Choosing:
        return QStringLiteral("choosing");
    case Kind::Countdown:
        return QStringLiteral("countdown");
    case Kind::Recording:
        return QStringLiteral("recording");
    case Kind::Saving:
        return QStringLiteral("saving");
    }
    return {};
}

bool operator==(const RecorderPhase &a, const RecorderPhase &b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == RecorderPhase::Kind::Countdown)
        return a.secondsLeft == b.secondsLeft;
    if (a.kind == RecorderPhase::Kind::Recording)
        return a.started == b.started;
    return true;
}
