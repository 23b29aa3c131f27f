#pragma once

#include "Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The relative and absolute date texts of the interface, measured against an injected clock.
//
// Relative texts take the largest whole calendar unit between now and the date (years, months,
// weeks, days, hours, minutes, seconds):
//   numeric, abbreviated units  "3 hr. ago", "2 days ago", "in 5 min."
//   numeric, wide units         "3 hours ago", "in 5 minutes"
//   named, wide units           "yesterday", "last week", "3 days ago", "3 minutes ago"
//   named, abbreviated units    "yesterday", "last wk.", "3 hr. ago"
// Under one second every style reads "now". The words are English (Qt carries no relative-time
// wording for other languages); numbers, month names and the order of a date's parts follow the
// locale, and days are counted in the formatter's time zone.
class RelativeDateFormatter
{
public:
    enum class Units { Wide, Abbreviated };
    enum class Presentation { Numeric, Named };

    explicit RelativeDateFormatter(const Clock *clock = Clock::system(), const QLocale &locale = QLocale(),
                                   const QTimeZone &zone = QTimeZone::systemTimeZone());

    QString relative(const QDateTime &date, Units units, Presentation presentation = Presentation::Numeric) const;

    // The short age of a list row: "just now" (under a minute, or a date ahead of the clock),
    // "5m", "2h" (under a day), "Yesterday", "Mar 4" (this year), "Mar 4, 2024".
    QString compact(const QDateTime &date) const;
    // A day heading: "Today", "Yesterday", else the long date ("March 5, 2026"); a date after
    // today gets its long date too.
    QString dayTitle(const QDateTime &date) const;

    // Abbreviated month and day: "Mar 4".
    QString shortDate(const QDateTime &date) const;
    // Abbreviated month, day and year: "Mar 4, 2024".
    QString mediumDate(const QDateTime &date) const;
    // Wide month, day and year: "March 5, 2026".
    QString longDate(const QDateTime &date) const;

private:
    QDateTime now() const;
    QDateTime local(const QDateTime &date) const;
    QString format(const QDateTime &date, bool abbreviatedMonth, bool withYear) const;

    const Clock *m_clock;
    QLocale m_locale;
    QTimeZone m_zone;
};
