#include "DesktopUrlOpener.h"

#include "Clock.h"
#include "SleepWaiter.h"
#include "TaskHandle.h"

#include <QCoroSignal>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcDesktopOpener, "links.desktop")

// The opener's answer, given once: the first of its end and the answer time counts.
struct OpenerAnswer
{
    std::optional<bool> opened;
    QPointer<SleepWaiter> waiter;

    void give(bool value)
    {
        if (opened)
            return;
        opened = value;
        if (waiter)
            waiter->finish(true);
    }
};

// The opener still running after the answer time has started the browser, which runs on.
QCoro::Task<> answerWhenOpenerStays(Clock *clock, std::shared_ptr<OpenerAnswer> answer, CancelToken token)
{
    const bool stays = co_await clock->sleep(DesktopUrlOpener::answerTime, token);
    if (stays)
        answer->give(true);
}

} // namespace

DesktopUrlOpener::DesktopUrlOpener(Clock *clock)
    : m_clock(clock ? clock : Clock::system())
{
}

bool DesktopUrlOpener::openCheckedUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopUrlOpener::openCheckedUrlAwaited(QUrl url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        qCInfo(lcDesktopOpener, "No link opener (xdg-open) is installed.");
        co_return false;
    }
    SleepWaiterPtr waiter(new SleepWaiter(CancelToken{}));
    auto answer = std::make_shared<OpenerAnswer>();
    answer->waiter = waiter.get();
    // The process outlives this wait where it runs the browser, and goes once it ends. Its
    // output goes nowhere, so the browser it may run never writes into a closed pipe.
    auto *process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, answer](int status, QProcess::ExitStatus how) {
        answer->give(how == QProcess::NormalExit && status == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer->give(false);
        process->deleteLater();
    });
    const TaskHandle staying = TaskHandle::start([clock = m_clock, answer](CancelToken token) {
        return answerWhenOpenerStays(clock, answer, token);
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    if (!answer->opened)
        co_await qCoro(waiter.get(), &SleepWaiter::done);
    staying.cancel();
    const bool opened = answer->opened.value_or(false);
    if (!opened)
        qCInfo(lcDesktopOpener, "xdg-open could not open the link.");
    co_return opened;
}
