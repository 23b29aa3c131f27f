#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

class Clock;

// Runs a program to its end with an argument list (never through a shell) and collects what
// it writes. Standard output and standard error come back together, in the order written;
// standard input is the null device. A program that outlives its time-out is asked to
// terminate, then killed. Nothing blocks the GUI thread: the run is awaited.
namespace ProgramRunner {

struct Options
{
    Clock *clock = nullptr; // the computer's clock when null
    std::chrono::milliseconds timeout{20'000};
    // Between the request to terminate and the kill, and again before giving up.
    std::chrono::milliseconds killGrace{2'000};
    // Empty: the child inherits the application's environment.
    QProcessEnvironment environment;
    qsizetype outputLimit = 1024 * 1024; // bytes kept of the output; the rest is read and dropped
};

struct Result
{
    bool started = false;
    bool timedOut = false;
    // The exit status of a program that ended normally; -1 when it could not be started, was
    // ended by a signal or timed out.
    int exitStatus = -1;
    QByteArray output;

    bool succeeded() const { return exitStatus == 0; }
    // The output as UTF-8, each invalid sequence replaced by U+FFFD.
    QString outputText() const { return QString::fromUtf8(output); }
};

QCoro::Task<Result> run(QString program, QStringList arguments, Options options);

} // namespace ProgramRunner
