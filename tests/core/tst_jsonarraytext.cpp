#include "JsonArrayText.h"

#include <QTest>

using Slices = std::optional<QByteArrayList>;
Q_DECLARE_METATYPE(Slices)

class TestJsonArrayText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elements_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Slices>("slices");
        QTest::newRow("objects") << QByteArray("[{\"a\":1},{\"b\":[2,{\"c\":3}]}]")
                                 << Slices(QByteArrayList{"{\"a\":1}", "{\"b\":[2,{\"c\":3}]}"});
        QTest::newRow("arrays") << QByteArray("[[1],[[]]]") << Slices(QByteArrayList{"[1]", "[[]]"});
        QTest::newRow("white space") << QByteArray(" \t\r\n[ {}\n,\t{ } ]\r\n ") << Slices(QByteArrayList{"{}", "{ }"});
        QTest::newRow("brackets in strings") << QByteArray("[{\"a\":\"}]\"},{\"b\":\"[{\"}]")
                                             << Slices(QByteArrayList{"{\"a\":\"}]\"}", "{\"b\":\"[{\"}"});
        QTest::newRow("escaped quotes") << QByteArray("[{\"a\":\"\\\"}\"},{\"b\":\"\\\\\"}]")
                                        << Slices(QByteArrayList{"{\"a\":\"\\\"}\"}", "{\"b\":\"\\\\\"}"});
        QTest::newRow("odd run of backslashes") << QByteArray("[{\"a\":\"x\\\\\\\"]\"},[]]")
                                                << Slices(QByteArrayList{"{\"a\":\"x\\\\\\\"]\"}", "[]"});
        QTest::newRow("empty array") << QByteArray(" [ ] ") << Slices(QByteArrayList{});
        QTest::newRow("a row left unchecked") << QByteArray("[{nope}]") << Slices(QByteArrayList{"{nope}"});

        QTest::newRow("empty") << QByteArray() << Slices();
        QTest::newRow("white space only") << QByteArray(" \n") << Slices();
        QTest::newRow("an object") << QByteArray("{\"a\":[{}]}") << Slices();
        QTest::newRow("a number element") << QByteArray("[{},1]") << Slices();
        QTest::newRow("a string element") << QByteArray("[\"{}\"]") << Slices();
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[{}]") << Slices();
        QTest::newRow("not closed") << QByteArray("[{},{}") << Slices();
        QTest::newRow("element not closed") << QByteArray("[{\"a\":[1]]") << Slices();
        QTest::newRow("string not closed") << QByteArray("[{\"a\":\"}]}") << Slices();
        QTest::newRow("escape at the end") << QByteArray("[{\"a\":\"\\") << Slices();
        QTest::newRow("missing comma") << QByteArray("[{} {}]") << Slices();
        QTest::newRow("trailing comma") << QByteArray("[{},]") << Slices();
        QTest::newRow("leading comma") << QByteArray("[,{}]") << Slices();
        QTest::newRow("text after") << QByteArray("[{}] x") << Slices();
        QTest::newRow("second array") << QByteArray("[{}][{}]") << Slices();
        QTest::newRow("form feed is not white space") << QByteArray("[\f{}]") << Slices();
        QTest::newRow("512 deep") << "[" + QByteArray(512, '[') + QByteArray(512, ']') + "]"
                                  << Slices(QByteArrayList{QByteArray(512, '[') + QByteArray(512, ']')});
        QTest::newRow("513 deep") << "[" + QByteArray(513, '[') + QByteArray(513, ']') + "]" << Slices();
    }

    void elements()
    {
        QFETCH(QByteArray, text);
        QFETCH(Slices, slices);
        const std::optional<QList<QByteArrayView>> found = JsonArrayText::elements(text);
        QCOMPARE(found.has_value(), slices.has_value());
        if (!found)
            return;
        QByteArrayList texts;
        for (const QByteArrayView slice : *found) {
            QVERIFY(slice.data() >= text.constData() && slice.data() + slice.size() <= text.constData() + text.size());
            texts.append(slice.toByteArray());
        }
        QCOMPARE(texts, *slices);
    }
};

QTEST_GUILESS_MAIN(TestJsonArrayText)
#include "tst_jsonarraytext.moc"
