#include "TextMetrics.h"

#include <QTest>

// Counting and cutting by user-perceived characters.
class TestTextMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsAndCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("cut");
        const QString family = QStringLiteral("👨‍👩‍👧‍👦"); // four people joined by zero-width joiners
        const QString flag = QStringLiteral("🇩🇪");        // two regional indicators
        const QString accented = QStringLiteral("e\u0301");  // e + combining acute accent
        const QString thumbs = QStringLiteral("👍🏽");       // emoji + skin tone
        QTest::newRow("plain") << "Checkout" << 8 << 5 << "Check";
        QTest::newRow("empty") << "" << 0 << 3 << "";
        QTest::newRow("limit zero") << "abc" << 3 << 0 << "";
        QTest::newRow("shorter than the limit") << "ab" << 2 << 10 << "ab";
        QTest::newRow("family is one") << family + "x" << 2 << 1 << family;
        QTest::newRow("flag is one") << "a" + flag + "b" << 3 << 2 << "a" + flag;
        QTest::newRow("accent stays with its letter") << "Caf" + accented + "s" << 5 << 4 << "Caf" + accented;
        QTest::newRow("skin tone stays") << thumbs + thumbs << 2 << 1 << thumbs;
        QTest::newRow("surrogate pair not split") << QStringLiteral("😀😀😀") << 3 << 2 << QStringLiteral("😀😀");
        QTest::newRow("hangul jamo") << QStringLiteral("\u1100\u1161\u11A8") << 1 << 1 << QStringLiteral("\u1100\u1161\u11A8");
        QTest::newRow("line break pair") << "a\r\nb" << 3 << 2 << "a\r\n";
    }

    void countsAndCuts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(QString, cut);
        QCOMPARE(TextMetrics::graphemeCount(text), count);
        QCOMPARE(TextMetrics::leftGraphemes(text, limit), cut);
    }
};

QTEST_GUILESS_MAIN(TestTextMetrics)
#include "tst_textmetrics.moc"
