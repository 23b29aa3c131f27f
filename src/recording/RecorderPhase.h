#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

namespace RecorderPhases {
Q_NAMESPACE
QML_ELEMENT

// The recorder's phases in order: idle → choosing → countdown → recording → saving → idle.
// Views compare them by name: `recorder.phase === RecorderPhases.Kind.Recording`.
enum class Kind { Idle, Choosing, Countdown, Recording, Saving };
Q_ENUM_NS(Kind)

} // namespace RecorderPhases

// Where the recorder is. `Countdown` carries the seconds left (3, 2, 1), `Recording` the
// moment the capture started. Two phases are equal when their kinds are, and for those two
// kinds their values too.
struct RecorderPhase
{
    using Kind = RecorderPhases::Kind;

    Kind kind = Kind::Idle;
    int secondsLeft = 0;
    QDateTime started;

    static RecorderPhase idle() { return {}; }
    static RecorderPhase choosing() { return {Kind::Choosing, 0, {}}; }
    static RecorderPhase countdown(int seconds) { return {Kind::Countdown, seconds, {}}; }
    static RecorderPhase recording(const QDateTime &started) { return {Kind::Recording, 0, started}; }
    static RecorderPhase saving() { return {Kind::Saving, 0, {}}; }

    // "idle", "choosing", "countdown", "recording" or "saving": the stage analytics record.
    QString name() const;

    friend bool operator==(const RecorderPhase &a, const RecorderPhase &b);
};
