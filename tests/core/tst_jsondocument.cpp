#include "JSONDocument.h"
#include "JsonAssert.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestJSONDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column value is the member "v" of the row text.
    void readingAColumn_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QByteArray>("data");

        const QByteArray text = j("{ 'b': 1,\n  'a': [true] }");
        const QByteArray base64 = text.toBase64();
        QVERIFY(base64.endsWith('='));
        const auto inString = [](const QByteArray &content) { return "{\"v\":\"" + content + "\"}"; };

        QTest::newRow("inline object") << j("{'v':{'b':1,'a':[true,null,'x']}}") << true
                                       << j("{'a':[true,null,'x'],'b':1}");
        QTest::newRow("json text kept byte for byte")
            << (j("{'v':") + QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + "}")
            << true << text;
        QTest::newRow("base64 of json") << inString(base64) << true << text;
        QTest::newRow("base64 without padding") << inString(base64.left(base64.indexOf('=')))
                                                << false << QByteArray();
        QTest::newRow("base64 with a line break")
            << inString(base64.left(8) + "\\n" + base64.mid(8)) << false << QByteArray();
        QTest::newRow("base64 with a blank") << inString(" " + base64) << false << QByteArray();
        QTest::newRow("base64 url alphabet")
            << j("{'v':'e30_'}") << false << QByteArray();
        QTest::newRow("base64 of plain words") << j("{'v':'aGVsbG8='}") << false << QByteArray();
        QTest::newRow("plain words") << j("{'v':'just some words'}") << false << QByteArray();
        QTest::newRow("empty string") << j("{'v':''}") << false << QByteArray();
        QTest::newRow("string holding an array") << j("{'v':'[1,2]'}") << true << QByteArray("[1,2]");
        QTest::newRow("string holding a scalar") << j("{'v':'42'}") << false << QByteArray();
        QTest::newRow("string holding truncated json") << j("{'v':'{\\'a\\':'}") << false << QByteArray();
        QTest::newRow("string holding too deep json")
            << inString(QByteArray(3000, '[') + QByteArray(3000, ']')) << false << QByteArray();
        QTest::newRow("direct array") << j("{'v':[{'a':1}]}") << false << QByteArray();
        QTest::newRow("number") << j("{'v':3}") << false << QByteArray();
        QTest::newRow("boolean") << j("{'v':true}") << false << QByteArray();
        QTest::newRow("null") << j("{'v':null}") << false << QByteArray();
    }
    void readingAColumn()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, hasData);
        QFETCH(QByteArray, data);
        const QJsonValue column = JsonAssert::parse(row).toObject().value("v");
        QVERIFY(!column.isUndefined());
        const JSONDocument document = JSONDocument::decode(column);
        QCOMPARE(document.data.has_value(), hasData);
        if (hasData)
            QCOMPARE(*document.data, data);
    }

    void writingPutsThePayloadInline_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("data");
        QTest::addColumn<QJsonValue>("written");
        QTest::newRow("no data") << std::optional<QByteArray>() << QJsonValue(QJsonValue::Null);
        QTest::newRow("object text")
            << std::optional<QByteArray>(j("{ 'a' : 1 }")) << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("array text") << std::optional<QByteArray>("[1]") << QJsonValue(QJsonArray{1});
    }
    void writingPutsThePayloadInline()
    {
        QFETCH(std::optional<QByteArray>, data);
        QFETCH(QJsonValue, written);
        const std::expected<QJsonValue, EncodingError> encoded = JSONDocument{data}.encode();
        QVERIFY(encoded);
        VORLA_COMPARE_JSON(*encoded, written);
    }

    void aStringFormIsWrittenBackInline()
    {
        const JSONDocument read = JSONDocument::decode(QJsonValue(QString::fromLatin1(j("{'colors':[]}").toBase64())));
        const QJsonObject expected{{"colors", QJsonArray{}}};
        VORLA_COMPARE_JSON(*read.encode(), expected);
    }

    void handBuiltNonJsonCannotBeWritten()
    {
        QCOMPARE(JSONDocument{QByteArray("not json")}.encode().error(), EncodingError::invalidDocument);
    }
};

QTEST_GUILESS_MAIN(TestJSONDocument)
#include "tst_jsondocument.moc"
