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

// Matches every warning but Qt's note above.
inline QRegularExpression unexpectedWarning()
{
    return QRegularExpression(QStringLiteral("^(?!%1$)").arg(QRegularExpression::escape(qtAnimationTimerNote())));
}

// Makes any warning the running test function prints a failure, unless the test announced it
// with QTest::ignoreMessage() or it is Qt's note above. Qt forgets the rule after each test
// function: call it from init().
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(unexpectedWarning());
}
