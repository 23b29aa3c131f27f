#include "ProgramRunner.h"

#include "CancelToken.h"
#include "Clock.h"

#include <QProcess>

#include <memory>

namespace ProgramRunner {
namespace {

// A program still running (killed, its end not yet reported) keeps its QProcess until it ends:
// a QProcess deleted before then leaves the program behind.
struct ProcessDeleter
{
    void operator()(QProcess *process) const
    {
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
        else
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
};
using ProcessPtr = std::unique_ptr<QProcess, ProcessDeleter>;

void collectOutput(QProcess *process, Result *result, qsizetype limit)
{
    const QByteArray chunk = process->readAll();
    const qsizetype room = limit - result->output.size();
    if (room > 0)
        result->output.append(chunk.left(room));
}

} // namespace

QCoro::Task<Result> run(QString program, QStringList arguments, Options options)
{
    Clock *clock = options.clock ? options.clock : Clock::system();
    auto result = std::make_shared<Result>();
    const CancelToken ended = CancelToken::create();

    ProcessPtr process(new QProcess);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!options.environment.isEmpty())
        process->setProcessEnvironment(options.environment);
    QObject::connect(process.get(), &QProcess::readyRead, ended.state(),
                     [p = process.get(), result, limit = options.outputLimit] { collectOutput(p, result.get(), limit); });
    QObject::connect(process.get(), &QProcess::finished, ended.state(), [ended] { ended.cancel(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, ended.state(), [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended.cancel();
    });
    process->start(program, arguments, QIODevice::ReadOnly);

    // Each stage waits for the end of the program; a stage that runs out escalates.
    const std::chrono::milliseconds stages[] = {options.timeout, options.killGrace, options.killGrace};
    for (int stage = 0; stage < 3 && !ended.isCancelled(); ++stage) {
        QCoro::Task<bool> waiting = clock->sleep(stages[stage], ended);
        const bool ranOut = co_await std::move(waiting);
        if (!ranOut)
            break;
        // The time may run out in the same pass of the event loop that brings the program's end
        // (a busy interface thread meanwhile): a program that ended in time has not timed out.
        process->waitForFinished(0);
        if (ended.isCancelled())
            break;
        result->timedOut = true;
        if (stage == 0)
            process->terminate();
        else if (stage == 1)
            process->kill();
    }

    result->started = process->error() != QProcess::FailedToStart;
    collectOutput(process.get(), result.get(), options.outputLimit);
    const bool endedNormally = ended.isCancelled() && result->started && !result->timedOut
                               && process->exitStatus() == QProcess::NormalExit;
    result->exitStatus = endedNormally ? process->exitCode() : -1;
    Result copy = *result;
    co_return copy;
}

} // namespace ProgramRunner
