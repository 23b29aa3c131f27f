#pragma once

#include <QRegularExpression>
#include <QString>
#include <QTest>

// Qt's own bookkeeping rather than the code's: Qt 6.4 stops its animation timer in a queued
// call, which can find the animation driver already stopped (seen on a busy machine as windows
// come and go) and then prints this exact line.
inline QString qtAnimationTimerNote()
{
    return QStringLiteral("QUnifiedTimer::stopAnimationDriver: driver is not running");
}

// The offscreen platform's notes that it cannot raise a window or grab the keyboard (an X
// server does both), as a pattern for the `allowed` arguments below.
inline QString offscreenPlatformNotes()
{
    return QStringLiteral("This plugin does not support (raise\\(\\)|grabbing the keyboard)$");
}

// Matches every warning but Qt's note above and those `allowed` matches at their start (a
// pattern; end it with "$" to allow only the whole line).
inline QRegularExpression unexpectedWarning(const QString &allowed = {})
{
    QString tolerated = QRegularExpression::escape(qtAnimationTimerNote()) + QLatin1Char('$');
    if (!allowed.isEmpty())
        tolerated += QStringLiteral("|(?:%1)").arg(allowed);
    return QRegularExpression(QStringLiteral("^(?!%1)").arg(tolerated));
}

// Makes any warning the running test function prints a failure, unless the test announced it
// with QTest::ignoreMessage(), it is Qt's note above or `allowed` matches its start. Qt forgets
// the rule after each test function: call it from init().
inline void failOnUnexpectedWarnings(const QString &allowed = {})
{
    QTest::failOnWarning(unexpectedWarning(allowed));
}
