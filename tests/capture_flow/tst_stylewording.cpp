// The words for style tokens: the capture flow's style section and the design detail's phrases.
#include "DesignTokens.h"
#include "StyleWording.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestStyleWording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void radiusLabel_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << "none" << "Sharp corners";
        QTest::newRow("0") << "0" << "Sharp corners";
        QTest::newRow("00 is a number, not the word") << "00" << "Rounded";
        QTest::newRow("negative") << "-3" << "Rounded";
        QTest::newRow("1") << "1" << "Subtly rounded";
        QTest::newRow("+4") << "+4" << "Subtly rounded";
        QTest::newRow("5") << "5" << "Moderately rounded";
        QTest::newRow("8") << "8" << "Moderately rounded";
        QTest::newRow("9") << "9" << "Well-rounded";
        QTest::newRow("16") << "16" << "Well-rounded";
        QTest::newRow("17") << "17" << "Pill-shaped";
        QTest::newRow("9999") << "9999" << "Pill-shaped";
        QTest::newRow("with a unit") << "8px" << "Rounded";
        QTest::newRow("leading space") << " 8" << "Rounded";
        QTest::newRow("trailing space") << "8 " << "Rounded";
        QTest::newRow("fraction") << "8.5" << "Rounded";
        QTest::newRow("empty") << "" << "Rounded";
        QTest::newRow("None is not none") << "None" << "Rounded";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << "Rounded";
        QTest::newRow("non-ASCII digits") << QStringLiteral("٨") << "Rounded";
    }

    void radiusLabel()
    {
        QFETCH(QString, token);
        QFETCH(QString, label);
        QCOMPARE(StyleWording::radiusLabel(token), label);
    }

    void shadowLabel_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << "none" << "Flat, no shadows";
        QTest::newRow("blur 12") << "0 4 12 rgba(0,0,0,0.1)" << "Noticeable shadow";
        QTest::newRow("alpha 0.08") << "0 2 8 rgba(0,0,0,0.08)" << "Flat, no shadows";
        QTest::newRow("alpha 0.06") << "0 1 3 rgba(0,0,0,0.06)" << "Flat, no shadows";
        QTest::newRow("transparent") << "0 4 12 rgba(0,0,0,0)" << "Flat, no shadows";
        QTest::newRow("blur 3") << "0 1 3 #000000" << "Subtle shadow";
        QTest::newRow("blur 5") << "1 2 5 black" << "Noticeable shadow";
        QTest::newRow("extra spaces") << "  0   1   3  black" << "Subtle shadow";
        QTest::newRow("units") << "0 4px 12px rgba(0,0,0,0.2)" << "Light elevation";
        QTest::newRow("two numbers") << "2 4 black" << "Light elevation";
        QTest::newRow("None") << "None" << "Light elevation";
        QTest::newRow("empty") << "" << "Light elevation";
    }

    void shadowLabel()
    {
        QFETCH(QString, token);
        QFETCH(QString, label);
        QCOMPARE(StyleWording::shadowLabel(token), label);
    }

    void fontSizeLabel_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("label");
        QTest::newRow("12") << "12" << "Compact";
        QTest::newRow("negative") << "-1" << "Compact";
        QTest::newRow("13") << "13" << "Standard";
        QTest::newRow("15") << "15" << "Standard";
        QTest::newRow("16") << "16" << "Readable";
        QTest::newRow("18") << "18" << "Readable";
        QTest::newRow("19") << "19" << "Large";
        QTest::newRow("with a unit") << "12px" << "Standard";
        QTest::newRow("empty") << "" << "Standard";
    }

    void fontSizeLabel()
    {
        QFETCH(QString, token);
        QFETCH(QString, label);
        QCOMPARE(StyleWording::fontSizeLabel(token), label);
    }

    void spacingLabel_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("label");
        QTest::newRow("8") << "8" << "Tight padding";
        QTest::newRow("16") << "16" << "Moderate padding";
        QTest::newRow("first whole number counts") << "12px 24 4" << "Generous padding";
        QTest::newRow("25") << "25" << "Very spacious padding";
        QTest::newRow("no whole number") << "1rem" << "Moderate padding";
    }

    void spacingLabel()
    {
        QFETCH(QString, token);
        QFETCH(QString, label);
        QCOMPARE(StyleWording::spacingLabel(token, QStringLiteral("padding")), label);
    }

    void styleDetails()
    {
        DesignTokens tokens;
        QCOMPARE(StyleWording::styleDetails(tokens), QStringList());
        tokens.fontWeight = QStringLiteral("500");
        QCOMPARE(StyleWording::styleDetails(tokens), QStringList{"medium"});
        tokens.fontSize = QStringLiteral("14");
        tokens.fontWeight = QStringLiteral("600");
        tokens.borderRadius = QStringLiteral("8");
        tokens.padding = QStringLiteral("12 16");
        tokens.spacing = QStringLiteral("4");
        tokens.shadow = QStringLiteral("0 4 12 rgba(0,0,0,0.2)");
        QCOMPARE(StyleWording::styleDetails(tokens),
                 (QStringList{"Standard, semi-bold", "Moderately rounded", "Moderate padding", "Tight spacing",
                              "Noticeable shadow"}));
    }

    // The design detail's phrases for single tokens; each row sets one field of the tokens.
    void styleDescriptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("size 12") << "fontSize" << "12" << "Compact typography";
        QTest::newRow("size 14px") << "fontSize" << "14px" << "Standard typography";
        QTest::newRow("size 20") << "fontSize" << "20" << "Large typography";
        QTest::newRow("weight bold passes through") << "fontWeight" << "bold" << "bold weight typography";
        QTest::newRow("weight 700") << "fontWeight" << "700" << "bold weight typography";
        QTest::newRow("radius none") << "borderRadius" << "none" << "Sharp corners";
        QTest::newRow("radius 0") << "borderRadius" << "0" << "Sharp corners";
        QTest::newRow("radius 00") << "borderRadius" << "00" << "Rounded corners";
        QTest::newRow("radius -2") << "borderRadius" << "-2" << "Rounded corners";
        QTest::newRow("radius None") << "borderRadius" << "None" << "Rounded corners";
        QTest::newRow("radius 4") << "borderRadius" << "4" << "Subtly rounded corners";
        QTest::newRow("radius 8") << "borderRadius" << "8" << "Moderately rounded corners";
        QTest::newRow("radius 16") << "borderRadius" << "16" << "Well-rounded corners";
        QTest::newRow("radius 9999") << "borderRadius" << "9999" << "Pill-shaped corners";
        QTest::newRow("radius 8px") << "borderRadius" << "8px" << "Rounded corners";
        QTest::newRow("radius empty") << "borderRadius" << "" << "Rounded corners";
        QTest::newRow("padding 16 24") << "padding" << "16 24" << "Moderate padding";
        QTest::newRow("padding 24px 32px") << "padding" << "24px 32px" << "Moderate padding";
        QTest::newRow("padding 4") << "padding" << "4" << "Tight padding";
        QTest::newRow("padding 40") << "padding" << "40" << "Very spacious padding";
        QTest::newRow("padding split by a tab") << "padding" << "40\t4" << "Moderate padding";
        QTest::newRow("spacing auto 20") << "spacing" << "auto 20" << "Generous element spacing";
        QTest::newRow("shadow alpha 0.08") << "shadow" << "0 2 8 rgba(0,0,0,0.08)" << "Flat, no shadows";
        QTest::newRow("shadow blur 12") << "shadow" << "0 4 12 rgba(0,0,0,0.1)" << "Noticeable shadow elevation";
        QTest::newRow("shadow blur 3") << "shadow" << "0 1 3 rgba(0,0,0,0.1)" << "Subtle shadow depth";
        QTest::newRow("shadow blur 4") << "shadow" << "0 1 4 black" << "Subtle shadow depth";
        QTest::newRow("shadow transparent") << "shadow" << "0 4 12 rgba(0,0,0,0)" << "Flat, no shadows";
        QTest::newRow("shadow none") << "shadow" << "none" << "Flat, no shadows";
        QTest::newRow("shadow two numbers") << "shadow" << "0 4" << "Light elevation";
        QTest::newRow("shadow empty") << "shadow" << "" << "Light elevation";
    }

    void styleDescriptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, phrase);
        const std::expected<DesignTokens, DecodingError> tokens
            = DesignTokens::fromJson(QJsonDocument(QJsonObject{{field, value}}).toJson());
        QVERIFY(tokens.has_value());
        QCOMPARE(StyleWording::styleDescriptions(*tokens), QStringList{phrase});
    }

    // Every field present: five phrases in a fixed order; none present or undecodable: none.
    void styleDescriptionsInOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("all six")
            << QByteArray(R"j({"shadow":"0 2 8 rgba(0,0,0,0.08)","spacing":"auto 20","padding":"24px 32px",)j"
                          R"("borderRadius":"9999","fontWeight":"500","fontSize":"16"})")
            << QStringList{"Readable typography, medium weight", "Pill-shaped corners", "Moderate padding",
                           "Generous element spacing", "Flat, no shadows"};
        QTest::newRow("an empty size is present") << QByteArray(R"({"fontSize":""})")
                                                  << QStringList{"Standard typography"};
        QTest::newRow("none of the six") << QByteArray(R"({"colors":[]})") << QStringList();
        QTest::newRow("does not decode") << QByteArray("{oops") << QStringList();
    }

    void styleDescriptionsInOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, phrases);
        QCOMPARE(StyleWording::styleDescriptions(DesignTokens::fromJsonOrEmpty(json)), phrases);
    }
};

QTEST_GUILESS_MAIN(TestStyleWording)
#include "tst_stylewording.moc"
