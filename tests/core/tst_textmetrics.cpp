#include "TextMetrics.h"
#include "TextTrim.h"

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

    // Typed names and lines lose spaces and tabs at their ends, never their line breaks.
    void trimsSpacesAndTabsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("spaces and tabs") << " \tDark mode \t" << "Dark mode";
        QTest::newRow("inner blanks stay") << "  a \t b  " << "a \t b";
        QTest::newRow("no-break and ideographic spaces") << QStringLiteral("\u00A0名前\u3000") << QStringLiteral("名前");
        QTest::newRow("line breaks stay") << " \nNote\r\n\t" << "\nNote\r\n";
        QTest::newRow("only blanks") << " \t\u2003 " << "";
        QTest::newRow("empty") << "" << "";
    }
    void trimsSpacesAndTabsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TextTrim::spacesAndTabs(text), trimmed);
    }
};

QTEST_GUILESS_MAIN(TestTextMetrics)
#include "tst_textmetrics.moc"
