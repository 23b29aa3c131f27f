#include "ShellDateFormat.h"

#include "Clock.h"
#include "RelativeDateFormatter.h"
#include "TaskHandle.h"

namespace {

Clock *g_clock = nullptr;

Clock *shellDateClock()
{
    return g_clock ? g_clock : Clock::system();
}

RelativeDateFormatter formatter()
{
    return RelativeDateFormatter(shellDateClock());
}

// Tells every ShellDateFormat that time has moved on, every tickInterval on the current
// clock, from the first read of `now`.
class DateTicker : public QObject
{
    Q_OBJECT

public:
    static DateTicker &shared()
    {
        static DateTicker *const ticker = new DateTicker;
        return *ticker;
    }

    void start()
    {
        if (m_loop.isValid() && !m_loop.isFinished())
            return;
        const QPointer<DateTicker> self(this);
        Clock *clock = shellDateClock();
        m_loop = TaskHandle::start([self, clock](CancelToken token) { return tick(self, clock, token); });
    }

    // Ticks on the new clock from now on, if it ticked at all.
    void restart()
    {
        if (!m_loop.isValid())
            return;
        m_loop.cancel();
        m_loop = {};
        start();
    }

Q_SIGNALS:
    void ticked();

private:
    static QCoro::Task<> tick(QPointer<DateTicker> self, Clock *clock, CancelToken token)
    {
        while (true) {
            const bool slept = co_await clock->sleep(ShellDateFormat::tickInterval, token);
            if (!slept || !self)
                co_return;
            Q_EMIT self->ticked();
        }
    }

    TaskHandle m_loop;
};

using Units = RelativeDateFormatter::Units;
using Presentation = RelativeDateFormatter::Presentation;

} // namespace

ShellDateFormat::ShellDateFormat(QObject *parent)
    : QObject(parent)
{
    connect(&DateTicker::shared(), &DateTicker::ticked, this, &ShellDateFormat::nowChanged);
}

QDateTime ShellDateFormat::now() const
{
    DateTicker::shared().start();
    return shellDateClock()->now();
}

void ShellDateFormat::setClock(Clock *clock)
{
    if (g_clock == clock)
        return;
    g_clock = clock;
    DateTicker::shared().restart();
}

QString ShellDateFormat::abbreviated(const QDateTime &date)
{
    return formatter().relative(date, Units::Abbreviated);
}

QString ShellDateFormat::named(const QDateTime &date)
{
    return formatter().relative(date, Units::Wide, Presentation::Named);
}

QString ShellDateFormat::namedAbbreviated(const QDateTime &date)
{
    return formatter().relative(date, Units::Abbreviated, Presentation::Named);
}

QString ShellDateFormat::compact(const QDateTime &date)
{
    return formatter().compact(date);
}

QString ShellDateFormat::dayTitle(const QDateTime &date)
{
    return formatter().dayTitle(date);
}

QString ShellDateFormat::shortDate(const QDateTime &date)
{
    return formatter().shortDate(date);
}

QString ShellDateFormat::mediumDate(const QDateTime &date)
{
    return formatter().mediumDate(date);
}

QString ShellDateFormat::longDate(const QDateTime &date)
{
    return formatter().longDate(date);
}

#include "ShellDateFormat.moc"
