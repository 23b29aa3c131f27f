#pragma once

#include <QDateTime>
#include <QString>

// Where the recorder is. `countdown` carries the seconds left (3, 2, 1), `recording` the
// moment the capture started. Two phases are equal when their kinds are, and for those two
// kinds their values too.
struct RecorderPhase
{
    enum class Kind { idle, choosing, countdown, recording, saving };

    Kind kind = Kind::idle;
    int secondsLeft = 0;
    QDateTime started;

    static RecorderPhase idle() { return {}; }
    static RecorderPhase choosing() { return {Kind::choosing, 0, {}}; }
    static RecorderPhase countdown(int seconds) { return {Kind::countdown, seconds, {}}; }
    static RecorderPhase recording(const QDateTime &started) { return {Kind::recording, 0, started}; }
    static RecorderPhase saving() { return {Kind::saving, 0, {}}; }

    // "idle", "choosing", "countdown", "recording" or "saving".
    QString name() const;

    friend bool operator==(const RecorderPhase &a, const RecorderPhase &b);
};
