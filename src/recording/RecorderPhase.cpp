#include "RecorderPhase.h"

QString RecorderPhase::name() const
{
    switch (kind) {
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::choosing:
        return QStringLiteral("choosing");
    case Kind::countdown:
        return QStringLiteral("countdown");
    case Kind::recording:
        return QStringLiteral("recording");
    case Kind::saving:
        return QStringLiteral("saving");
    }
    return {};
}

bool operator==(const RecorderPhase &a, const RecorderPhase &b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == RecorderPhase::Kind::countdown)
        return a.secondsLeft == b.secondsLeft;
    if (a.kind == RecorderPhase::Kind::recording)
        return a.started == b.started;
    return true;
}
