#include "VorlaSpectrum.h"

#include <QTest>

#include <cmath>
#include <limits>

using Table = QHash<QString, double>;

class TestProfileSpectrum : public QObject
{
    Q_OBJECT

private slots:
    void verdictPhrases_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("zero") << 0.0 << "Balanced";
        QTest::newRow("just under 0.08") << 0.0799 << "Balanced";
        QTest::newRow("-0.0799") << -0.0799 << "Balanced";
        QTest::newRow("-0.08") << -0.08 << "Slightly minimal";
        QTest::newRow("0.08") << 0.08 << "Slightly rich";
        QTest::newRow("0.1999") << 0.1999 << "Slightly rich";
        QTest::newRow("0.2") << 0.2 << "Leans rich";
        QTest::newRow("-0.3") << -0.3 << "Leans minimal";
        QTest::newRow("0.4") << 0.4 << "Strongly rich";
        QTest::newRow("-1") << -1.0 << "Strongly minimal";
    }
    void verdictPhrases()
    {
        QFETCH(double, value);
        QFETCH(QString, verdict);
        QCOMPARE(VorlaSpectrum::verdict(value, "Minimal", "Rich"), verdict);
    }

    void axesTable()
    {
        const auto &axes = VorlaSpectrum::axes();
        QStringList keys, titles, poles;
        for (const auto &axis : axes) {
            keys << axis.key;
            titles << axis.title;
            poles << axis.poles.first + "/" + axis.poles.second;
        }
        QCOMPARE(keys, QStringList({"minimal_maximal", "sparse_dense", "flat_elevated", "playful_serious",
                                    "bold_subtle", "warm_cool"}));
        QCOMPARE(titles, QStringList({"Detail", "Density", "Depth", "Corners", "Type weight", "Color temperature"}));
        QCOMPARE(poles, QStringList({"Minimal/Rich", "Airy/Dense", "Flat/Elevated", "Sharp/Rounded", "Light/Bold",
                                     "Cool/Warm"}));
    }

    void swipesNeededFromConfidence_data()
    {
        QTest::addColumn<bool>("hasConfidence");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<int>("swipesNeeded");
        QTest::newRow("0") << true << 0.0 << 0.0 << true << 25;
        QTest::newRow("0.4") << true << 0.4 << 0.4 << true << 5;
        QTest::newRow("0.48 rounds up past 1") << true << 0.48 << 0.48 << true << 2;
        QTest::newRow("0.49") << true << 0.49 << 0.49 << true << 1;
        QTest::newRow("0.5 is enough") << true << 0.5 << 0.5 << false << 0;
        QTest::newRow("1.7 clamps to 1") << true << 1.7 << 1.0 << false << 0;
        QTest::newRow("-0.3 clamps to 0") << true << -0.3 << 0.0 << true << 25;
        QTest::newRow("NaN counts as 0") << true << std::nan("") << 0.0 << true << 25;
        QTest::newRow("missing") << false << 0.0 << 0.0 << true << 25;
    }
    void swipesNeededFromConfidence()
    {
        QFETCH(bool, hasConfidence);
        QFETCH(double, stored);
        QFETCH(double, confidence);
        QFETCH(bool, weak);
        QFETCH(int, swipesNeeded);
        Table confidences;
        if (hasConfidence)
            confidences.insert("sparse_dense", stored);
        const VorlaSpectrum spectrum({{"sparse_dense", 0.3}}, confidences);
        const QList<VorlaSpectrum::Axis> &list = weak ? spectrum.weak : spectrum.clear;
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().confidence, confidence);
        QCOMPARE(list.first().verdict, "Leans dense"); // a weak axis keeps its lean verdict
        QCOMPARE(spectrum.swipesNeeded, swipesNeeded);
        QCOMPARE(spectrum.clear.size() + spectrum.balanced.size() + spectrum.weak.size(), 1);
    }

    void filesAxesIntoLists()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const Table dimensions{{"minimal_maximal", 0.25},  {"sparse_dense", -0.25}, {"flat_elevated", 0.05},
                               {"playful_serious", 0.6},   {"bold_subtle", 0.9},    {"warm_cool", std::nan("")},
                               {"unknown_axis", 0.9}};
        const Table confidence{{"minimal_maximal", 0.9}, {"sparse_dense", 0.8}, {"flat_elevated", 0.7},
                               {"playful_serious", 0.6}, {"bold_subtle", 0.1},  {"warm_cool", 0.0},
                               {"unknown_axis", 0.0}};
        const VorlaSpectrum spectrum(dimensions, confidence);
        const auto keys = [](const QList<VorlaSpectrum::Axis> &axes) {
            QStringList k;
            for (const auto &a : axes)
                k << a.key;
            return k;
        };
        // Strongest first; equal magnitudes keep table order whatever their sign.
        QCOMPARE(keys(spectrum.clear), QStringList({"playful_serious", "minimal_maximal", "sparse_dense"}));
        QCOMPARE(keys(spectrum.balanced), QStringList({"flat_elevated"}));
        QCOMPARE(spectrum.balanced.first().verdict, "Balanced");
        QCOMPARE(keys(spectrum.weak), QStringList({"bold_subtle"}));
        QCOMPARE(spectrum.weak.first().verdict, "Strongly bold");
        QCOMPARE(spectrum.swipesNeeded, 20); // the NaN axis and the unknown key count for nothing
        QCOMPARE(spectrum.clear.first().strength, 1.0);
        QCOMPARE(spectrum.clear.at(1).strength, 0.5);
        QCOMPARE(spectrum.clear.first().title, "Corners");

        const VorlaSpectrum infinite({{"warm_cool", inf}}, {{"warm_cool", 1.0}});
        QVERIFY(infinite.clear.isEmpty() && infinite.balanced.isEmpty() && infinite.weak.isEmpty());
    }

    void emptyDimensionsGiveEmptySpectrum()
    {
        const VorlaSpectrum spectrum({}, {{"minimal_maximal", 0.1}, {"warm_cool", 0.0}});
        QVERIFY(spectrum.clear.isEmpty() && spectrum.balanced.isEmpty() && spectrum.weak.isEmpty());
        QCOMPARE(spectrum.swipesNeeded, 0);
        QCOMPARE(spectrum, VorlaSpectrum());
    }

    void axisEqualityIgnoresDerivedFields()
    {
        VorlaSpectrum::Axis a{"warm_cool", "Color temperature", {"Cool", "Warm"}, 0.3, 0.6, 0.6, "Leans warm"};
        VorlaSpectrum::Axis b = a;
        b.title = "Other";
        b.verdict = "Other";
        b.strength = 0;
        QCOMPARE(a, b);
        b.confidence = 0.7;
        QVERIFY(!(a == b));
    }
};

QTEST_GUILESS_MAIN(TestProfileSpectrum)
#include "tst_profilespectrum.moc"
