#include "DesignTokenDescriptions.h"
#include "DesignTokens.h"

#include <QTest>

using D = DesignTokenDescriptions;

class TestDesignTokenDescriptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hexColors_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("muted");
        QTest::newRow("#1E1E1E") << "#1E1E1E" << true << true;
        QTest::newRow("1e1e1e") << "1e1e1e" << true << true;
        QTest::newRow("##1E1E1E") << "##1E1E1E" << true << true;
        QTest::newRow("1E1E1E##") << "1E1E1E##" << true << true;
        QTest::newRow("white") << "#FFFFFF" << false << true;
        QTest::newRow("#808080") << "#808080" << false << true;
        QTest::newRow("luma exactly 0.4 is not dark") << "#666666" << false << true;
        QTest::newRow("#656565") << "#656565" << true << true;
        QTest::newRow("black is muted") << "#000000" << true << true;
        QTest::newRow("red") << "#FF0000" << true << false;
        QTest::newRow("warm grey") << "#C8B4A0" << false << true;
        QTest::newRow("plus sign counts as a digit") << "+00000" << true << true;
        QTest::newRow("minus before zeros") << "-00000" << true << true;
        QTest::newRow("minus before a value") << "-00001" << false << false;
        QTest::newRow("three digits") << "#FFF" << false << false;
        QTest::newRow("not hex") << "#GGGGGG" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("eight digits") << "#1E1E1E1E" << false << false;
        QTest::newRow("space inside") << "#1E 1E1" << false << false;
    }

    void hexColors()
    {
        QFETCH(QString, hex);
        QFETCH(bool, dark);
        QFETCH(bool, muted);
        QCOMPARE(D::isDarkHexColor(hex), dark);
        QCOMPARE(D::isMutedHexColor(hex), muted);
    }

    void palette_data()
    {
        QTest::addColumn<QList<ColorToken>>("colors");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("dark surface") << QList<ColorToken>{{"#0F172A", "surface"}} << "dark base";
        QTest::newRow("dark surface, blue primary")
            << QList<ColorToken>{{"#0F172A", "surface"}, {"#2563EB", "primary"}} << "dark base, vibrant accents";
        QTest::newRow("only the first base counts")
            << QList<ColorToken>{{"#FAFAFA", "background"}, {"#000000", "surface"}} << "light base";
        QTest::newRow("text only") << QList<ColorToken>{{"#111111", "text"}} << "multi-tone palette";
        QTest::newRow("grey accents")
            << QList<ColorToken>{{"#888888", "accent"}, {"#555555", "secondary"}} << "muted accents";
        QTest::newRow("an invalid accent is vibrant")
            << QList<ColorToken>{{"#888888", "accent"}, {"oops", "primary"}} << "vibrant accents";
        QTest::newRow("roles are case-sensitive") << QList<ColorToken>{{"#000000", "Background"}} << "multi-tone palette";
    }

    void palette()
    {
        QFETCH(QList<ColorToken>, colors);
        QFETCH(QString, phrase);
        QCOMPARE(D::paletteDescription(colors), phrase);
    }

    void words_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("phrase");
        const auto row = [](const char *kind, const char *input, const char *phrase) {
            QTest::addRow("%s %s", kind, input) << kind << input << phrase;
        };
        row("weight", "300", "light");
        row("weight", "-5", "light");
        row("weight", "301", "regular");
        row("weight", "499", "regular");
        row("weight", "500", "medium");
        row("weight", "600", "semi-bold");
        row("weight", "700", "bold");
        row("weight", "+900", "bold");
        row("weight", "Bold", "Bold");
        row("weight", "600px", "600px");
        row("size", "12", "compact");
        row("size", "13", "standard-sized");
        row("size", "15", "standard-sized");
        row("size", "16", "readable");
        row("size", "18", "readable");
        row("size", "19", "large");
        row("size", "14px", "standard-sized");
        row("size", " 14", "standard-sized");
        row("size", "14.0", "standard-sized");
        row("size", "99999999999999999999", "standard-sized"); // beyond 64 bits
        row("padding", "8", "tight padding");
        row("padding", "8 16", "tight padding");
        row("padding", "  30  4", "very spacious padding");
        row("padding", "9", "moderate padding");
        row("padding", "24", "generous padding");
        row("padding", "25", "very spacious padding");
        row("padding", "16px", "moderate padding");
        row("padding", "", "moderate padding");
        row("radius", "none", "sharp corners");
        row("radius", "0", "sharp corners");
        row("radius", "00", "rounded corners");
        row("radius", "-2", "rounded corners");
        row("radius", "8px", "rounded corners");
        row("radius", "", "rounded corners");
        row("radius", "4", "subtly rounded corners");
        row("radius", "5", "moderately rounded corners");
        row("radius", "16", "well-rounded corners");
        row("radius", "500", "pill-shaped / heavily rounded corners");
        row("shadow", "none", "flat, no shadows");
        row("shadow", "0 1 3", "subtle shadow depth");
        row("shadow", "0 4 12 rgba(0,0,0,0.1)", "noticeable shadow depth");
        // A faint shadow is still a shadow.
        row("shadow", "0 2 4 rgba(0,0,0,0.08)", "subtle shadow depth");
        row("shadow", "0 20 40 rgba(0,0,0,0.05)", "noticeable shadow depth");
        row("shadow", "0 -2 -8", "subtle shadow depth");
        row("shadow", "0px 4px 12px black", "light elevation");
        row("shadow", "0 4 12 rgba(0,0,0,0)", "flat, no shadows");
        row("shadow", "0 4 12 rgba(0, 0, 0, 0.0)", "flat, no shadows");
        row("shadow", "0 4 12 rgb(0 0 0 / 0%)", "flat, no shadows");
        row("shadow", "0 4 12 transparent", "flat, no shadows");
        row("shadow", "0 1 2 rgba(0,0,0,0), 0 8 16 rgba(0,0,0,0.2)", "subtle shadow depth");
        row("shadow", "0 0 0", "flat, no shadows");
        row("shadow", "0px 0px 0px 0px", "flat, no shadows");
        row("shadow", "", "light elevation");
    }

    void words()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, phrase);
        if (kind == "weight")
            QCOMPARE(D::describeFontWeight(input), phrase);
        else if (kind == "size")
            QCOMPARE(D::describeFontSize(input), phrase);
        else if (kind == "padding")
            QCOMPARE(D::describeSpacing(input, "padding"), phrase);
        else if (kind == "radius")
            QCOMPARE(D::describeCornerRadius(input), phrase);
        else
            QCOMPARE(D::describeShadow(input), phrase);
    }

    void shadowBlurIsTheThirdInteger()
    {
        QCOMPARE(D::shadowBlurRadius("0 4 12 rgba(0,0,0,0.1)"), std::optional<qint64>(12));
        QCOMPARE(D::shadowBlurRadius("0 4px 12 8 9"), std::optional<qint64>(8));
        QCOMPARE(D::shadowBlurRadius("0 4"), std::nullopt);
        QCOMPARE(D::spacedIntegers(" 0  4 12 rgba(0,0,0,0.1) "), (QList<qint64>{0, 4, 12}));
    }

    void observedFeelPhrases()
    {
        DesignTokens tokens;
        QCOMPARE(D::observedFeelPhrases(tokens), QStringList());

        tokens.borderRadius = QString();
        QCOMPARE(D::observedFeelPhrases(tokens), QStringList{"rounded corners"});

        tokens.colors = {{"#0F172A", "surface"}, {"#2563EB", "primary"}};
        tokens.fontSize = "16";
        tokens.fontWeight = "500";
        tokens.padding = "8";
        tokens.spacing = "32";
        tokens.borderRadius = "6";
        tokens.shadow = "0 2 4 rgba(0,0,0,0.08)";
        QCOMPARE(D::observedFeelPhrases(tokens),
                 (QStringList{"dark base, vibrant accents", "readable type at medium weight", "tight padding",
                              "very spacious element spacing", "moderately rounded corners",
                              "subtle shadow depth"}));

        DesignTokens sizeOnly;
        sizeOnly.fontSize = "11";
        QCOMPARE(D::observedFeelPhrases(sizeOnly), QStringList{"compact type"});
        DesignTokens weightOnly;
        weightOnly.fontWeight = "bold";
        QCOMPARE(D::observedFeelPhrases(weightOnly), QStringList{"bold weight type"});
    }
};

QTEST_GUILESS_MAIN(TestDesignTokenDescriptions)
#include "tst_designtokendescriptions.moc"
