#include "ManualClock.h"
#include "RelativeDateFormatter.h"

#include <QTest>

namespace {

const QDateTime now(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

QString formatted(const RelativeDateFormatter &formatter, const QString &style, const QDateTime &date)
{
    using Units = RelativeDateFormatter::Units;
    using Presentation = RelativeDateFormatter::Presentation;
    if (style == QLatin1String("abbreviated"))
        return formatter.relative(date, Units::Abbreviated);
    if (style == QLatin1String("wide"))
        return formatter.relative(date, Units::Wide);
    if (style == QLatin1String("named"))
        return formatter.relative(date, Units::Wide, Presentation::Named);
    if (style == QLatin1String("named abbreviated"))
        return formatter.relative(date, Units::Abbreviated, Presentation::Named);
    if (style == QLatin1String("compact"))
        return formatter.compact(date);
    if (style == QLatin1String("day title"))
        return formatter.dayTitle(date);
    if (style == QLatin1String("short"))
        return formatter.shortDate(date);
    if (style == QLatin1String("medium"))
        return formatter.mediumDate(date);
    return formatter.longDate(date);
}

} // namespace

// Every date text of the interface, against a clock at 2026-03-10 15:00 UTC.
class TestRelativeDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyForm_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *style, const QDateTime &date, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(style) << date << QString::fromUtf8(expected);
        };
        // Numeric, abbreviated units: the largest whole unit.
        row("abbr now", "abbreviated", now, "now");
        row("abbr seconds", "abbreviated", now.addSecs(-30), "30 sec. ago");
        row("abbr minutes", "abbreviated", now.addSecs(-5 * 60), "5 min. ago");
        row("abbr future minutes", "abbreviated", now.addSecs(5 * 60), "in 5 min.");
        row("abbr hours", "abbreviated", now.addSecs(-3 * 3600), "3 hr. ago");
        row("abbr hours cut, not rounded", "abbreviated", now.addSecs(-(3600 + 59 * 60)), "1 hr. ago");
        row("abbr one day", "abbreviated", now.addDays(-1), "1 day ago");
        row("abbr days", "abbreviated", now.addDays(-2), "2 days ago");
        row("abbr future days", "abbreviated", now.addDays(2), "in 2 days");
        row("abbr week", "abbreviated", now.addDays(-8), "1 wk. ago");
        row("abbr month", "abbreviated", now.addDays(-40), "1 mo. ago");
        row("abbr year", "abbreviated", now.addDays(-400), "1 yr. ago");
        // Numeric, wide units.
        row("wide hours", "wide", now.addSecs(-3 * 3600), "3 hours ago");
        row("wide one minute", "wide", now.addSecs(-60), "1 minute ago");
        row("wide future day", "wide", now.addDays(1), "in 1 day");
        // Named, wide units: a word for one day, week, month or year.
        row("named now", "named", now, "now");
        row("named minutes", "named", now.addSecs(-3 * 60), "3 minutes ago");
        row("named one hour", "named", now.addSecs(-3600), "1 hour ago");
        row("named yesterday", "named", now.addDays(-1), "yesterday");
        row("named yesterday and hours", "named", now.addSecs(-29 * 3600), "yesterday");
        row("named days", "named", now.addDays(-3), "3 days ago");
        row("named last week", "named", now.addDays(-7), "last week");
        row("named weeks", "named", now.addDays(-14), "2 weeks ago");
        row("named last month", "named", now.addDays(-35), "last month");
        row("named years", "named", at(2024, 1, 2), "2 years ago");
        row("named tomorrow", "named", now.addDays(1), "tomorrow");
        row("named next week", "named", now.addDays(7), "next week");
        // Named, abbreviated units.
        row("named abbr yesterday", "named abbreviated", now.addDays(-1), "yesterday");
        row("named abbr last week", "named abbreviated", now.addDays(-7), "last wk.");
        row("named abbr hours", "named abbreviated", now.addSecs(-3 * 3600), "3 hr. ago");
        // The short age of list rows.
        row("compact seconds", "compact", now.addSecs(-20), "just now");
        row("compact ahead of the clock", "compact", now.addSecs(10 * 60), "just now");
        row("compact minutes", "compact", now.addSecs(-5 * 60), "5m");
        row("compact hours", "compact", now.addSecs(-2 * 3600), "2h");
        row("compact almost a day", "compact", now.addSecs(-(23 * 3600 + 59 * 60)), "23h");
        row("compact yesterday", "compact", at(2026, 3, 9, 10), "Yesterday");
        row("compact this year", "compact", at(2026, 3, 4), "Mar 4");
        row("compact earlier year", "compact", at(2024, 3, 4), "Mar 4, 2024");
        // Day headings: calendar days, not 24-hour spans.
        row("day today", "day title", at(2026, 3, 10, 0, 30), "Today");
        row("day yesterday late", "day title", at(2026, 3, 9, 23, 59), "Yesterday");
        row("day earlier", "day title", at(2026, 3, 5), "March 5, 2026");
        row("day ahead of the clock", "day title", at(2026, 3, 11), "March 11, 2026");
        // Absolute dates.
        row("short", "short", at(2026, 3, 4), "Mar 4");
        row("medium", "medium", at(2024, 3, 4), "Mar 4, 2024");
        row("long", "long", at(2026, 3, 5), "March 5, 2026");
        // No date known: nothing, in every style.
        for (const char *style : {"abbreviated", "wide", "named", "named abbreviated", "compact", "day title", "short",
                                  "medium", "long"})
            QTest::addRow("no date, %s", style) << QString::fromLatin1(style) << QDateTime() << QString();
    }

    void everyForm()
    {
        QFETCH(QString, style);
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        ManualClock clock(now);
        const RelativeDateFormatter formatter(&clock, QLocale(QLocale::English, QLocale::UnitedStates),
                                              QTimeZone::utc());
        QCOMPARE(formatted(formatter, style, date), expected);
    }

    // Month names, the order of a date's parts and its punctuation come from the locale.
    void datesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("mediumDate");
        QTest::addColumn<QString>("longDate");
        QTest::newRow("en_GB") << "en_GB" << "4 Mar" << "4 Mar 2024" << "4 March 2024";
        QTest::newRow("de_DE") << "de_DE" << "4. März" << "4. März 2024" << "4. März 2024";
        QTest::newRow("es_ES") << "es_ES" << "4 de mar" << "4 de mar de 2024" << "4 de marzo de 2024";
        QTest::newRow("ja_JP") << "ja_JP" << "3月4日" << "2024年3月4日" << "2024年3月4日";
        QTest::newRow("ru_RU") << "ru_RU" << "4 мар." << "4 мар. 2024 г." << "4 марта 2024 г.";
    }

    void datesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortDate);
        QFETCH(QString, mediumDate);
        QFETCH(QString, longDate);
        ManualClock clock(now);
        const RelativeDateFormatter formatter(&clock, QLocale(locale), QTimeZone::utc());
        const QDateTime date = at(2024, 3, 4);
        QCOMPARE(formatter.shortDate(date), shortDate);
        QCOMPARE(formatter.mediumDate(date), mediumDate);
        QCOMPARE(formatter.longDate(date), longDate);
    }

    // Days are counted in the formatter's time zone: 23:30 UTC is already the next day in Berlin.
    void daysFollowTheTimeZone()
    {
        ManualClock clock(now);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QDateTime lateEvening = at(2026, 3, 9, 23, 30);
        const RelativeDateFormatter utc(&clock, english, QTimeZone::utc());
        const RelativeDateFormatter berlin(&clock, english, QTimeZone("Europe/Berlin"));
        QCOMPARE(utc.dayTitle(lateEvening), QStringLiteral("Yesterday"));
        QCOMPARE(berlin.dayTitle(lateEvening), QStringLiteral("Today"));
        QCOMPARE(berlin.shortDate(lateEvening), QStringLiteral("Mar 10"));
    }

    // Counts use the locale's digits and grouping.
    void countsUseTheLocale()
    {
        ManualClock clock(now);
        const RelativeDateFormatter formatter(&clock, QLocale(QLocale::Arabic, QLocale::Egypt), QTimeZone::utc());
        QCOMPARE(formatter.relative(now.addSecs(-5 * 60), RelativeDateFormatter::Units::Abbreviated),
                 QStringLiteral("٥ min. ago"));
    }
};

QTEST_GUILESS_MAIN(TestRelativeDates)
#include "tst_relativedates.moc"
