#include "CustomCategory.h"
#include "SampleCategory.h"

#include <QTest>
#include <QTimeZone>

namespace {

QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestSampleCategory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allCasesInOrder()
    {
        const QList<SampleCategory> &all = SampleCategory::allCases();
        QCOMPARE(all.size(), 20);
        QCOMPARE(all.first(), SampleCategory::navigation);
        QCOMPARE(all.last(), SampleCategory::empty);
        QCOMPARE(SampleCategory(SampleCategory::empty).rawValue(), QStringLiteral("Empty States"));
        QCOMPARE(SampleCategory(SampleCategory::modals).icon(), QStringLiteral("rectangle.center.inset.filled"));
        QSet<QString> names;
        for (const SampleCategory category : all) {
            QCOMPARE(SampleCategory::fromRawValue(category.rawValue()), std::optional(category));
            names.insert(category.rawValue().toLower());
        }
        QCOMPARE(names.size(), 20);
    }

    void fromRawValueIsExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("singular") << "Empty State";
        QTest::newRow("lower case") << "empty states";
        QTest::newRow("leading blank") << " Layout";
        QTest::newRow("empty") << "";
    }
    void fromRawValueIsExact()
    {
        QFETCH(QString, text);
        QCOMPARE(SampleCategory::fromRawValue(text), std::nullopt);
    }

    void normalizedName_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("name");
        using Text = std::optional<QString>;
        QTest::newRow("absent") << Text() << "Layout";
        QTest::newRow("empty") << Text("") << "Layout";
        QTest::newRow("only blanks and breaks") << Text(" \t\n\r ") << "Layout";
        QTest::newRow("lower case with blanks and a break") << Text("  buttons\n") << "Buttons";
        QTest::newRow("capitals") << Text("EMPTY STATES") << "Empty States";
        QTest::newRow("empty states") << Text("empty states") << "Empty States";
        QTest::newRow("Empty") << Text("Empty") << "Empty States";
        QTest::newRow("social") << Text("SoCiAl") << "Profiles";
        QTest::newRow("singular") << Text("button") << "Layout";
        QTest::newRow("empty state") << Text("empty state") << "Layout";
        QTest::newRow("two inner spaces") << Text("empty  states") << "Layout";
        QTest::newRow("other word") << Text("dashboards") << "Layout";
        QTest::newRow("exact") << Text("Maps") << "Maps";
    }
    void normalizedName()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, name);
        QCOMPARE(SampleCategory::normalizedName(text), name);
    }

    void customCategoryJson()
    {
        const CustomCategory category{QUuid("{0f8fad5b-d9cb-469f-a165-70867728950e}"), "Pricing", "tag",
                                      QDateTime(QDate(2001, 1, 1), QTime(0, 1, 0, 500), QTimeZone::utc())};
        const QJsonObject json = *category.encode();
        QCOMPARE(json.value("id").toString(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(json.value("createdAt").toDouble(), 60.5);
        QVERIFY(CustomCategory::decode(json) == category);

        CustomCategory otherIcon = category;
        otherIcon.icon = "star";
        QVERIFY(!(otherIcon == category));
        QVERIFY(qHash(otherIcon) != qHash(category));

        const QByteArray list = *CustomCategory::encodeList({category, otherIcon});
        QCOMPARE(CustomCategory::decodeList(list)->size(), 2);
    }

    void customCategoryArrayFailsAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        const char *good = "{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','name':'A','icon':'x','createdAt':1}";
        QTest::newRow("missing createdAt")
            << j("[") + j(good) + j(",{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','name':'B','icon':'x'}]");
        QTest::newRow("date as text")
            << j("[{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','name':'B','icon':'x','createdAt':'2001-01-01T00:00:00Z'}]");
        QTest::newRow("braced id")
            << j("[{'id':'{0F8FAD5B-D9CB-469F-A165-70867728950E}','name':'B','icon':'x','createdAt':1}]");
        QTest::newRow("null name")
            << j("[{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','name':null,'icon':'x','createdAt':1}]");
        QTest::newRow("object instead of array") << j(good);
        QTest::newRow("not json") << QByteArray("[{");
    }
    void customCategoryArrayFailsAsAWhole()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!CustomCategory::decodeList(text));
    }
};

QTEST_GUILESS_MAIN(TestSampleCategory)
#include "tst_samplecategory.moc"
