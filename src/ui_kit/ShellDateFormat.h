#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;

// The RelativeDateFormatter for views, in the user's locale and time zone:
//   ShellDateFormat.abbreviated(sample.createdAt)   "2 days ago"
//   ShellDateFormat.named(profile.generatedAt)      "yesterday"
class ShellDateFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShellDateFormat(QObject *parent = nullptr);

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

    // The clock the texts are measured against (tests and snapshots); nullptr: the system's.
    static void setClock(const Clock *clock);
};
