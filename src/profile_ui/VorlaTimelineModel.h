#pragma once

#include "VorlaHistory.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QLocale>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

class GridListSource;
class VorlaTimelineMonthRow;

// The timeline section's wording and rows: the since line, the month rows shown (the newest
// four until the older ones are asked for), each month's counts line, rail dot and card
// content, and which profile version is the current one. Made in QML, it makes its rows once
// its properties are all set, not again for each of them.
class VorlaTimelineModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A VorlaHistory.
    Q_PROPERTY(QVariant history READ history WRITE setHistory NOTIFY changed)
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString sinceLine READ sinceLine NOTIFY changed)
    // The colours of a note's line: its quote, and its date.
    Q_PROPERTY(QColor quoteColor READ quoteColor WRITE setQuoteColor NOTIFY changed)
    Q_PROPERTY(QColor dateColor READ dateColor WRITE setDateColor NOTIFY changed)
    // Rows for the month list; see monthRow().
    Q_PROPERTY(QVariantList months READ months NOTIFY changed)
    // The same rows as an item model of one role, `modelData`, a VorlaTimelineMonthRow each, for
    // the list's Repeater: a change is told as rows added or dropped at the end and the rows
    // that differ (a month whose row is the same keeps its object), so the months shown already
    // (and any still being made) are kept when earlier ones are revealed.
    Q_PROPERTY(QAbstractItemModel *monthRows READ monthRows CONSTANT)
    Q_PROPERTY(bool showsEarlierButton READ showsEarlierButton NOTIFY changed)
    Q_PROPERTY(QString earlierText READ earlierText NOTIFY changed)

public:
    static constexpr int collapsedMonths = 4;
    static constexpr int learnedLinesShown = 3;

    explicit VorlaTimelineModel(QObject *parent = nullptr);

    QVariant history() const { return QVariant::fromValue(m_history); }
    void setHistory(const QVariant &history);
    void setHistory(const VorlaHistory &history);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QColor quoteColor() const { return m_quoteColor; }
    void setQuoteColor(const QColor &color);
    QColor dateColor() const { return m_dateColor; }
    void setDateColor(const QColor &color);

    void classBegin() override;
    void componentComplete() override;

    bool isShown() const { return !m_history.months.isEmpty(); }
    QString sinceLine() const { return sinceLine(m_history, m_locale); }
    QVariantList months() const;
    QAbstractItemModel *monthRows() const;
    bool showsEarlierButton() const;
    QString earlierText() const;

    // The months that carry a detail, newest first; and those of them on screen.
    QList<VorlaHistory::Month> listedMonths() const;
    QList<VorlaHistory::Month> shownMonths() const;
    // The newest version of the newest listed month that has one.
    static std::optional<QUuid> currentVersionID(const QList<VorlaHistory::Month> &listed);

    // "1 swipe", "0 swipes", "1,500 swipes": the count grouped, then the word, with "s" unless
    // the count is 1.
    static QString counted(qint64 count, const QString &word, const QLocale &locale);
    // "Since March 2024 · 3 profile versions · 120 swipes"; empty without a since.
    static QString sinceLine(const VorlaHistory &history, const QLocale &locale);
    // "2 designs · 1 swipe · 1 profile update"; the parts with a count of at least 1.
    static QString countsLine(const VorlaHistory::Counts &counts, const QLocale &locale);
    // "Not much saved this month." or "You trained your vorla with 1,500 swipes."
    static QString emptyMonthText(int swipes, const QLocale &locale);
    // "Your current profile, written Mar 5 · shown at the top of this page" / "Profile, written
    // Mar 5".
    static QString versionTitle(const VorlaHistory::Version &version, bool current, const QString &shortDate);
    // "Learned from something you told Vorla", "Learned from 1204 things you told Vorla".
    static QString learnedHeading(qsizetype count);
    // "and 2 more" below the first three; empty for three or fewer.
    static QString learnedMore(qsizetype count);
    // "Show 2 earlier months".
    static QString earlierText(qsizetype hidden, const QLocale &locale);
    // The "New" badge: the tag lower-cased is among the month's added tags.
    static bool isNewTag(const QString &tag, const QSet<QString> &added);

    // A note's line as styled text: the quote, two spaces and the date in small print.
    static QString noteLine(const QString &quote, const QString &date, const QColor &quoteColor,
                            const QColor &dateColor);

    // The row of month `m` at `position` in the list: {id, label, quiet, topRow, countsLine,
    // versions, notes, evidence, liked, moves, tags, swatches, dropped, emptyText}.
    QVariantMap monthRow(const VorlaHistory::Month &month, int position, const std::optional<QUuid> &current) const;

Q_SIGNALS:
    void changed();

private:
    void update();
    QVariantMap versionRow(const VorlaHistory::Version &version, bool current) const;
    QString shortDate(const QDateTime &date) const;

    GridListSource *m_monthRows;
    QList<VorlaTimelineMonthRow *> m_monthObjects; // as m_monthRows lists them
    VorlaHistory m_history;
    bool m_expanded = false;
    QColor m_quoteColor;
    QColor m_dateColor;
    bool m_settingUp = false; // made in QML, its properties not all set yet
    QLocale m_locale;
};
