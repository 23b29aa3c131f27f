#pragma once

#include <QRegularExpression>
#include <QTest>

// Makes any warning the running test function prints a failure, unless the test announced it
// with QTest::ignoreMessage(). Qt forgets the rule after each test function: call it from init().
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}
