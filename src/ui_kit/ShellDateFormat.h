#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class Clock;

// The RelativeDateFormatter for views, in the user's locale and time zone:
//   ShellDateFormat.abbreviated(sample.createdAt)   "2 days ago"
//   ShellDateFormat.named(profile.generatedAt)      "yesterday"
// A relative text that stays on screen reads `now` in its binding, so that it moves on with
// the time ("38 sec. ago", then "1 min. ago"):
//   text: { ShellDateFormat.now; return ShellDateFormat.namedAbbreviated(row.createdAt) }
class ShellDateFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The clock's time, announced anew every `tickInterval` once something has read it.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    static constexpr std::chrono::seconds tickInterval{10};

    explicit ShellDateFormat(QObject *parent = nullptr);

    QDateTime now() const;

    // Numeric, abbreviated units: "3 hr. ago", "in 5 min.".
    Q_INVOKABLE static QString abbreviated(const QDateTime &date);
    // Named, wide units: "yesterday", "last week", "3 minutes ago".
    Q_INVOKABLE static QString named(const QDateTime &date);
    // Named, abbreviated units: "yesterday", "last wk.", "3 hr. ago".
    Q_INVOKABLE static QString namedAbbreviated(const QDateTime &date);
    // "just now", "5m", "2h", "Yesterday", "Mar 4", "Mar 4, 2024".
    Q_INVOKABLE static QString compact(const QDateTime &date);
    // "Today", "Yesterday", "March 5, 2026".
    Q_INVOKABLE static QString dayTitle(const QDateTime &date);
    Q_INVOKABLE static QString shortDate(const QDateTime &date);  // "Mar 4"
    Q_INVOKABLE static QString mediumDate(const QDateTime &date); // "Mar 4, 2024"
    Q_INVOKABLE static QString longDate(const QDateTime &date);   // "March 5, 2026"

    // The clock the texts are measured against and `now` moves on with (tests and
    // snapshots); nullptr: the system's.
    static void setClock(Clock *clock);

Q_SIGNALS:
    void nowChanged();
};
