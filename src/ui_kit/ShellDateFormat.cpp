#include "ShellDateFormat.h"

#include "RelativeDateFormatter.h"

namespace {

const Clock *g_clock = nullptr;

RelativeDateFormatter formatter()
{
    return RelativeDateFormatter(g_clock ? g_clock : Clock::system());
}

using Units = RelativeDateFormatter::Units;
using Presentation = RelativeDateFormatter::Presentation;

} // namespace

ShellDateFormat::ShellDateFormat(QObject *parent)
    : QObject(parent)
{
}

void ShellDateFormat::setClock(const Clock *clock)
{
    g_clock = clock;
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
