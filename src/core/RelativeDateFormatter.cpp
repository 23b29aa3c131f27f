#include "RelativeDateFormatter.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

enum Unit { Year, Month, Week, Day, Hour, Minute, Second, UnitCount };

struct Amount
{
    Unit unit = Second;
    qint64 value = 0;
};

struct UnitWords
{
    const char *wide;
    const char *widePlural;
    const char *abbreviated;
    const char *abbreviatedPlural;
    const char *namedPast;     // value 1 in the past, wide units; null: no word
    const char *namedFuture;
    const char *namedPastAbbreviated;
    const char *namedFutureAbbreviated;
};

constexpr std::array<UnitWords, UnitCount> words{{
    {"year", "years", "yr.", "yr.", "last year", "next year", "last yr.", "next yr."},
    {"month", "months", "mo.", "mo.", "last month", "next month", "last mo.", "next mo."},
    {"week", "weeks", "wk.", "wk.", "last week", "next week", "last wk.", "next wk."},
    {"day", "days", "day", "days", "yesterday", "tomorrow", "yesterday", "tomorrow"},
    {"hour", "hours", "hr.", "hr.", nullptr, nullptr, nullptr, nullptr},
    {"minute", "minutes", "min.", "min.", nullptr, nullptr, nullptr, nullptr},
    {"second", "seconds", "sec.", "sec.", nullptr, nullptr, nullptr, nullptr},
}};

// The largest non-zero calendar unit from `earlier` to `later` (earlier <= later), the way a
// calendar counts it: whole months first, then whole days, then the time of day.
Amount largestUnit(const QDateTime &earlier, const QDateTime &later)
{
    const QDate from = earlier.date();
    const QDate to = later.date();
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (months > 0 && earlier.addMonths(months) > later)
        --months;
    if (months >= 12)
        return {Year, months / 12};
    if (months > 0)
        return {Month, months};
    qint64 days = from.daysTo(to);
    if (days > 0 && earlier.addDays(days) > later)
        --days;
    if (days >= 7)
        return {Week, days / 7};
    if (days > 0)
        return {Day, days};
    const qint64 seconds = earlier.addDays(days).secsTo(later);
    if (seconds >= 3600)
        return {Hour, seconds / 3600};
    if (seconds >= 60)
        return {Minute, seconds / 60};
    return {Second, seconds};
}

// A date pattern of the locale's long date without some of its parts. A dropped field takes
// the literal text that joins it to its neighbour with it: the text after it when it opens
// the pattern ("yyyy年"), else the separators before it (", yyyy", " 'de' yyyy") and, when it
// ends the pattern, everything after it (" 'г'."). Text that belongs to a kept field ("d日",
// "d.") stays.
struct Token
{
    QString text;
    bool field = false;
};

QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    auto appendLiteral = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && !tokens.last().field)
            tokens.last().text += text;
        else
            tokens.append({text, false});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            appendLiteral(pattern.mid(i, stop - i));
            i = stop;
        } else if (c.isLetter() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            tokens.append({pattern.mid(i, j - i), true});
            i = j;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// Cuts the separators (and a quoted word between them) from the end of a literal.
QString withoutTrailingJoin(QString literal)
{
    while (!literal.isEmpty() && isSeparator(literal.back()))
        literal.chop(1);
    if (literal.endsWith(QLatin1Char('\''))) {
        const qsizetype open = literal.lastIndexOf(QLatin1Char('\''), literal.size() - 2);
        if (open >= 0) {
            literal.truncate(open);
            while (!literal.isEmpty() && isSeparator(literal.back()))
                literal.chop(1);
        }
    }
    return literal;
}

template<typename Predicate>
void dropField(QList<Token> &tokens, Predicate isDropped)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].field || !isDropped(tokens[i].text))
            continue;
        const bool last = std::none_of(tokens.begin() + i + 1, tokens.end(), [](const Token &t) { return t.field; });
        if (i == 0) {
            const bool joined = tokens.size() > 1 && !tokens[1].field;
            tokens.remove(0, joined ? 2 : 1);
            return;
        }
        tokens.resize(last ? i : i + 1);
        if (!last)
            tokens.removeAt(i);
        tokens[i - 1].text = withoutTrailingJoin(tokens[i - 1].text);
        if (tokens[i - 1].text.isEmpty())
            tokens.removeAt(i - 1);
        return;
    }
}

QString datePattern(const QLocale &locale, bool abbreviatedMonth, bool withYear)
{
    QList<Token> tokens = tokenize(locale.dateFormat(QLocale::LongFormat));
    dropField(tokens, [](const QString &field) { return field.startsWith(QLatin1String("ddd")); });
    if (!withYear)
        dropField(tokens, [](const QString &field) { return field.startsWith(QLatin1Char('y')); });
    QString pattern;
    for (const Token &token : std::as_const(tokens))
        pattern += abbreviatedMonth && token.text == QLatin1String("MMMM") ? QStringLiteral("MMM") : token.text;
    return pattern;
}

} // namespace

RelativeDateFormatter::RelativeDateFormatter(const Clock *clock, const QLocale &locale, const QTimeZone &zone)
    : m_clock(clock ? clock : Clock::system())
    , m_locale(locale)
    , m_zone(zone.isValid() ? zone : QTimeZone::systemTimeZone())
{
}

QDateTime RelativeDateFormatter::now() const
{
    return m_clock->now().toTimeZone(m_zone);
}

QDateTime RelativeDateFormatter::local(const QDateTime &date) const
{
    return date.toTimeZone(m_zone);
}

// A date that is not valid (none is known) reads as an empty text in every style.
QString RelativeDateFormatter::relative(const QDateTime &date, Units units, Presentation presentation) const
{
    if (!date.isValid())
        return {};
    const QDateTime current = now();
    const QDateTime then = local(date);
    const bool past = then <= current;
    const Amount amount = past ? largestUnit(then, current) : largestUnit(current, then);
    if (amount.unit == Second && amount.value == 0)
        return QStringLiteral("now");
    const UnitWords &unit = words[amount.unit];
    const bool abbreviated = units == Units::Abbreviated;
    if (presentation == Presentation::Named && amount.value == 1) {
        const char *named = abbreviated ? (past ? unit.namedPastAbbreviated : unit.namedFutureAbbreviated)
                                        : (past ? unit.namedPast : unit.namedFuture);
        if (named)
            return QString::fromLatin1(named);
    }
    const bool one = amount.value == 1;
    const char *name = abbreviated ? (one ? unit.abbreviated : unit.abbreviatedPlural)
                                   : (one ? unit.wide : unit.widePlural);
    const QString count = m_locale.toString(amount.value) + QLatin1Char(' ') + QLatin1String(name);
    return past ? count + QLatin1String(" ago") : QLatin1String("in ") + count;
}

QString RelativeDateFormatter::compact(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDateTime current = now();
    const QDateTime then = local(date);
    const qint64 seconds = then.secsTo(current);
    if (seconds < 60)
        return QStringLiteral("just now");
    if (seconds < 3600)
        return m_locale.toString(seconds / 60) + QLatin1Char('m');
    if (seconds < 86400)
        return m_locale.toString(seconds / 3600) + QLatin1Char('h');
    if (then.date() == current.date().addDays(-1))
        return QStringLiteral("Yesterday");
    return then.date().year() == current.date().year() ? shortDate(date) : mediumDate(date);
}

QString RelativeDateFormatter::dayTitle(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDate today = now().date();
    const QDate day = local(date).date();
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return longDate(date);
}

QString RelativeDateFormatter::shortDate(const QDateTime &date) const
{
    return format(date, true, false);
}

QString RelativeDateFormatter::mediumDate(const QDateTime &date) const
{
    return format(date, true, true);
}

QString RelativeDateFormatter::longDate(const QDateTime &date) const
{
    return format(date, false, true);
}

QString RelativeDateFormatter::format(const QDateTime &date, bool abbreviatedMonth, bool withYear) const
{
    if (!date.isValid())
        return {};
    return m_locale.toString(local(date).date(), datePattern(m_locale, abbreviatedMonth, withYear));
}
