#include "ManualClock.h"
#include "NotificationCenter.h"
#include "ProfileColors.h"
#include "ProfileFixtures.h"
#include "RecordingPasteboard.h"
#include "VorlaDesignLanguageModel.h"
#include "VorlaEvidenceTileModel.h"
#include "VorlaPrinciplesModel.h"
#include "VorlaSourcesListModel.h"
#include "VorlaSpectrumModel.h"
#include "VorlaUpdateBannerModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace ProfileFixtures;

namespace {

QStringList texts(const QVariantList &rows, const char *key = "text")
{
    QStringList list;
    for (const QVariant &row : rows)
        list.append(row.toMap().value(QLatin1String(key)).toString());
    return list;
}

using Pairs = QList<std::pair<QString, QString>>;

} // namespace

// The wording and geometry rules of the profile sections, apart from their views.
class TestProfilePresenters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void accentColours()
    {
        QCOMPARE(ProfileColors::profileGreen(), QColor(0x4a, 0xde, 0x80));
        QCOMPARE(ProfileColors::profileAmber(), QColor(0xf5, 0x9e, 0x0b));
    }

    // Update banner

    void banner_data()
    {
        QTest::addColumn<int>("fresh");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("canUpdate");
        QTest::addColumn<QString>("nextIn");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("button");

        const QString fold = "Folding in your latest references, swipes, and notes.";
        const QString include = "Update your profile to include them.";
        QTest::newRow("nothing new") << 0 << false << false << true << "" << false
                                     << "New references since your last update" << include << true;
        QTest::newRow("stale, nothing new") << 0 << true << false << true << "" << true
                                            << "New references since your last update" << include << true;
        QTest::newRow("one new") << 1 << false << false << true << "" << true << "1 new since your last update"
                                 << include << true;
        QTest::newRow("several new") << 12 << false << false << true << "" << true
                                     << "12 new since your last update" << include << true;
        QTest::newRow("updating") << 3 << false << true << true << "" << true << "Updating your profile…" << fold
                                  << false;
        QTest::newRow("updating, nothing new") << 0 << false << true << false << "in 5m" << true
                                               << "Updating your profile…" << fold << false;
        QTest::newRow("no action, no time") << 2 << false << false << false << "" << true
                                            << "2 new since your last update"
                                            << "They’ll be included in your next update." << false;
        QTest::newRow("no action, next in") << 2 << false << false << false << "in 5m" << true
                                            << "2 new since your last update" << "Your next update is in 5m."
                                            << false;
        QTest::newRow("action before next in") << 2 << false << false << true << "in 5m" << true
                                               << "2 new since your last update" << include << true;
    }
    void banner()
    {
        QFETCH(int, fresh);
        QFETCH(bool, stale);
        QFETCH(bool, updating);
        QFETCH(bool, canUpdate);
        QFETCH(QString, nextIn);
        VorlaUpdateBannerModel model;
        model.setFresh(fresh);
        model.setStale(stale);
        model.setUpdating(updating);
        model.setCanUpdate(canUpdate);
        model.setNextIn(nextIn);
        QTEST(model.isShown(), "shown");
        QTEST(model.title(), "title");
        QTEST(model.subtitle(), "subtitle");
        QTEST(model.showsButton(), "button");
    }

    // Principles

    void principles_data()
    {
        QTest::addColumn<QList<VorlaProfilePoint>>("points");
        QTest::addColumn<QStringList>("lean");
        QTest::addColumn<QStringList>("steer");
        QTest::addColumn<QString>("leanTitle");
        QTest::addColumn<QString>("description");

        const QString plain = "What your AI tools read from your latest profile.";
        const QString cited = "What your AI tools read, with the designs each point comes from.";
        QTest::newRow("only lean") << QList{point("Airy", false), point("Quiet", false)} << QStringList{"Airy", "Quiet"}
                                   << QStringList() << "" << plain;
        QTest::newRow("both, in profile order")
            << QList{point("No gradients", true), point("Airy", false), point("No shadows", true), point("Quiet", false)}
            << QStringList{"Airy", "Quiet"} << QStringList{"No gradients", "No shadows"} << "Lean into" << plain;
        QTest::newRow("only steer") << QList{point("No gradients", true)} << QStringList()
                                    << QStringList{"No gradients"} << "" << plain;
        QTest::newRow("none") << QList<VorlaProfilePoint>() << QStringList() << QStringList() << "" << plain;
        QTest::newRow("a steer point cites a design")
            << QList{point("Airy", false), point("No gradients", true, designs(1))} << QStringList{"Airy"}
            << QStringList{"No gradients"} << "Lean into" << cited;
    }
    void principles()
    {
        QFETCH(QList<VorlaProfilePoint>, points);
        VorlaPrinciplesModel model;
        model.setPoints(points);
        QTEST(texts(model.leanRows()), "lean");
        QTEST(texts(model.steerRows()), "steer");
        QTEST(model.leanTitle(), "leanTitle");
        QTEST(model.description(), "description");
        QCOMPARE(model.steerTitle(), "Steer away from");
    }

    void principleRowsCarryUpToThreeDesignsAndTheFeedbackMark()
    {
        VorlaPrinciplesModel model;
        // As QML hands the list on: one wrapped value per statement.
        model.setPoints(QVariant(QVariantList{QVariant::fromValue(point("Airy", false, designs(5), true)),
                                              QVariant::fromValue(point("Quiet", false, designs(1, 9)))}));
        const QVariantList rows = model.leanRows();
        QCOMPARE(rows.size(), 2);
        const QVariantMap first = rows.at(0).toMap();
        QCOMPARE(first.value("fromFeedback").toBool(), true);
        const QVariantList tiles = first.value("evidence").toList();
        QCOMPARE(tiles.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tiles.at(i).value<VorlaEvidence>(), design(i + 1));
        QCOMPARE(rows.at(1).toMap().value("fromFeedback").toBool(), false);
        QCOMPARE(rows.at(1).toMap().value("evidence").toList().size(), 1);
    }

    // Spectrum

    void spectrumDescription_data()
    {
        QTest::addColumn<int>("learnedFrom");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("description");
        QTest::newRow("all") << 12 << 12 << "Learned from your 12 swipes.";
        QTest::newRow("none at all") << 0 << 0 << "Learned from your 0 swipes.";
        QTest::newRow("some") << 8 << 12 << "Learned from 8 of your 12 swipes, the ones on analyzed designs.";
    }
    void spectrumDescription()
    {
        QFETCH(int, learnedFrom);
        QFETCH(int, total);
        VorlaSpectrumModel model;
        model.setLearnedFrom(learnedFrom);
        model.setTotalSwipes(total);
        QTEST(model.description(), "description");
    }

    void confidence_data()
    {
        QTest::addColumn<double>("confidence");
        QTest::addColumn<QString>("word");
        QTest::newRow("0.8") << 0.8 << "High confidence";
        QTest::newRow("1") << 1.0 << "High confidence";
        QTest::newRow("0.79") << 0.79 << "Medium confidence";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "Medium confidence";
    }
    void confidence()
    {
        QFETCH(double, confidence);
        QTEST(VorlaSpectrumModel::confidenceWord(confidence), "word");
    }

    void lean_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("strength");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        // A bar 200 wide: the centre is at 100.
        QTest::newRow("right") << 0.3 << 0.5 << 100.0 << 50.0;
        QTest::newRow("left") << -0.3 << 0.5 << 50.0 << 50.0;
        QTest::newRow("none") << 0.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("full right is half the bar") << 1.0 << 1.0 << 100.0 << 100.0;
        QTest::newRow("full left is half the bar") << -1.0 << 1.0 << 0.0 << 100.0;
    }
    void lean()
    {
        QFETCH(double, value);
        QFETCH(double, strength);
        QTEST(VorlaSpectrumModel::leanX(value, strength, 200), "x");
        QTEST(VorlaSpectrumModel::leanWidth(strength, 200), "width");
    }

    void spectrumLists()
    {
        VorlaSpectrumModel model;
        QVERIFY(!model.isShown());

        VorlaSpectrum spectrum = fullSpectrum();
        model.setSpectrum(QVariant::fromValue(spectrum));
        QVERIFY(model.isShown());
        const QVariantList rows = model.clearRows();
        QCOMPARE(texts(rows, "key"), QStringList({"density", "warmth"}));
        const QVariantMap first = rows.first().toMap();
        QCOMPARE(first.value("leftPole").toString(), "Minimal"); // the poles line keeps the case
        QCOMPARE(first.value("confidence").toString(), "High confidence");
        QCOMPARE(rows.last().toMap().value("confidence").toString(), "Medium confidence");
        QCOMPARE(model.balancedLead() + model.balancedTail(),
                 "No clear lean yet on flat vs. dimensional, geometric vs. humanist.");
        QCOMPARE(model.weakLead() + model.weakTail(), "Swipe 4 more designs to sharpen motion, contrast.");

        spectrum.weak = {axis("density", "Density", "Minimal", "Maximal", 0, 0.1),
                         axis("warmth", "Color", "Cool", "Warm", 0, 0.1)};
        spectrum.swipesNeeded = 1;
        model.setSpectrum(spectrum);
        QCOMPARE(model.weakLead() + model.weakTail(), "Swipe 1 more design to sharpen density, color.");

        spectrum.clear.clear();
        spectrum.weak.clear();
        model.setSpectrum(spectrum);
        QVERIFY(model.isShown()); // balanced axes alone still show the section
        QVERIFY(!model.hasWeak());
    }

    void spectrumPromptsOpenTheRatingPage()
    {
        QSignalSpy posted(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        VorlaSpectrumModel::openRateView();
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().at(0).toString(), "openRateView");
        QVERIFY(!posted.first().at(1).isValid());
    }

    // Design language

    void percentLabel_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("label");
        QTest::newRow("0.425") << 0.425 << "43%";
        QTest::newRow("0.5") << 0.5 << "50%";
        QTest::newRow("0.004") << 0.004 << "0%";
        QTest::newRow("1") << 1.0 << "100%";
    }
    void percentLabel()
    {
        QFETCH(double, share);
        QTEST(VorlaDesignLanguageModel::percentLabel(share), "label");
    }

    void structureRows_data()
    {
        QTest::addColumn<std::optional<double>>("radius");
        QTest::addColumn<std::optional<double>>("flat");
        QTest::addColumn<QStringList>("layouts");
        QTest::addColumn<Pairs>("rows");
        using R = std::optional<double>;
        QTest::newRow("nothing") << R() << R() << QStringList() << Pairs();
        QTest::newRow("radius 12.5") << R(12.5) << R() << QStringList() << Pairs{{"Corners", "13px typical"}};
        QTest::newRow("radius 12") << R(12) << R() << QStringList() << Pairs{{"Corners", "12px typical"}};
        QTest::newRow("radius 0.4") << R(0.4) << R() << QStringList() << Pairs{{"Corners", "0px typical"}};
        QTest::newRow("radius 0") << R(0) << R() << QStringList() << Pairs{{"Corners", "Square"}};
        QTest::newRow("flat 0.5") << R() << R(0.5) << QStringList() << Pairs{{"Depth", "50% flat"}};
        QTest::newRow("flat 0.3") << R() << R(0.3) << QStringList() << Pairs{{"Depth", "70% use shadows"}};
        QTest::newRow("flat 1") << R() << R(1) << QStringList() << Pairs{{"Depth", "100% flat"}};
        QTest::newRow("all, in order") << R(8) << R(0.35) << QStringList{"Bento grid", "Sidebar"}
                                       << Pairs{{"Corners", "8px typical"},
                                                {"Depth", "65% use shadows"},
                                                {"Structure", "Bento grid, Sidebar"}};
    }
    void structureRows()
    {
        QFETCH(std::optional<double>, radius);
        QFETCH(std::optional<double>, flat);
        VorlaInsights insights;
        insights.radius = radius;
        insights.flatShare = flat;
        QFETCH(QStringList, layouts);
        insights.layouts = layouts;
        QTEST(VorlaDesignLanguageModel::structureRows(insights), "rows");
    }

    void designLanguageBlocks_data()
    {
        QTest::addColumn<VorlaInsights>("insights");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<bool>("type");
        QTest::addColumn<bool>("layout");

        VorlaInsights full = fullInsights();
        full.analyzed = 2;
        QTest::newRow("two analysed") << full << false << true << true << true;
        VorlaInsights radiusOnly;
        radiusOnly.analyzed = 3;
        radiusOnly.radius = 0;
        QTest::newRow("radius only") << radiusOnly << true << false << false << true;
        VorlaInsights weightOnly;
        weightOnly.analyzed = 3;
        weightOnly.weight = QStringLiteral("Bold");
        QTest::newRow("weight only") << weightOnly << true << false << true << false;
        VorlaInsights accentsOnly;
        accentsOnly.analyzed = 5;
        accentsOnly.accents = {{"#4587EC", 1}};
        QTest::newRow("accents only") << accentsOnly << true << true << false << false;
        VorlaInsights empty;
        empty.analyzed = 9;
        QTest::newRow("nothing to show") << empty << false << false << false << false;
    }
    void designLanguageBlocks()
    {
        QFETCH(VorlaInsights, insights);
        VorlaDesignLanguageModel model;
        model.setInsights(insights);
        QTEST(model.isShown(), "shown");
        QTEST(model.showsPalette(), "palette");
        QTEST(model.showsType(), "type");
        QTEST(model.showsLayout(), "layout");
    }

    void designLanguageTexts()
    {
        VorlaDesignLanguageModel model;
        VorlaInsights insights = fullInsights();
        insights.analyzed = 3;
        insights.accents.append({"not a colour", 0.5});
        model.setInsights(QVariant::fromValue(insights));
        QCOMPARE(model.description(), "Measured across 3 analyzed references.");
        QCOMPARE(model.toneLine(), "Light and dark · Mostly dark · Cool color");
        QCOMPARE(model.weightWord(), "semibold");
        QCOMPARE(model.densityLegend(), "Comfortable 55% · Compact 30% · Spacious 15%");
        QCOMPARE(texts(model.families(), "percent"), QStringList({"55%", "25%", "20%"}));

        const QVariantList accents = model.accents();
        QCOMPARE(accents.size(), 4);
        const QVariantMap blue = accents.first().toMap();
        QCOMPARE(blue.value("tooltip").toString(), "Copy #4587EC · in 36% of references");
        QCOMPARE(blue.value("color").value<QColor>(), QColor(0x45, 0x87, 0xec));
        QCOMPARE(accents.at(2).toMap().value("tooltip").toString(), "Copy #4ADE80 · in 13% of references");
        // A hex that does not read draws black and keeps its text.
        const QVariantMap bad = accents.last().toMap();
        QCOMPARE(bad.value("hex").toString(), "not a colour");
        QCOMPARE(bad.value("color").value<QColor>(), QColor(0, 0, 0));
    }

    void densitySegments_data()
    {
        QTest::addColumn<QList<qreal>>("shares");
        QTest::addColumn<QList<VorlaDesignLanguageModel::Segment>>("segments");
        using S = VorlaDesignLanguageModel::Segment;
        // A bar 300 wide.
        QTest::newRow("one of share 1") << QList<qreal>{1} << QList<S>{{0, 298, 1}};
        QTest::newRow("three") << QList<qreal>{0.5, 0.25, 0.25} << QList<S>{{0, 148, 1}, {150, 73, 0.45}, {225, 73, 0.2}};
        QTest::newRow("a sliver") << QList<qreal>{0.75, 0.005} << QList<S>{{0, 223, 1}, {225, 0, 0.45}};
    }
    void densitySegments()
    {
        QFETCH(QList<qreal>, shares);
        QTEST(VorlaDesignLanguageModel::densitySegments(shares, 300), "segments");
    }

    void densityLegendOfOneEntry()
    {
        VorlaDesignLanguageModel model;
        VorlaInsights insights;
        insights.analyzed = 3;
        insights.density = {{"comfortable", 1}};
        model.setInsights(insights);
        QCOMPARE(model.densityLegend(), "Comfortable 100%");
        QCOMPARE(model.densityShares(), QList<qreal>({1}));
    }

    void copiedCaption_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("at1400");
        QTest::addColumn<QString>("at2399");
        QTest::addColumn<QString>("at2400");
        // A at 0 s, then the second copy at 1 s.
        QTest::newRow("another swatch") << "#222222" << "#222222" << "#222222" << "";
        QTest::newRow("the same swatch") << "#111111" << "" << "" << "";
    }
    void copiedCaption()
    {
        QFETCH(QString, second);
        RecordingPasteboard pasteboard;
        ManualClock clock;
        VorlaDesignLanguageModel model;
        model.setClock(&clock);

        model.copyHex("#111111");
        QCOMPARE(model.copiedHex(), "#111111");
        clock.advance(1000);
        QCOMPARE(model.copiedHex(), "#111111");
        model.copyHex(second);
        QCOMPARE(model.copiedHex(), second);
        clock.advance(400);
        QTEST(model.copiedHex(), "at1400");
        clock.advance(999);
        QTEST(model.copiedHex(), "at2399");
        clock.advance(1);
        QTEST(model.copiedHex(), "at2400");
        QCOMPARE(pasteboard.texts(), QStringList({"#111111", second}));
    }

    void copyingAHexThatDoesNotReadCopiesItUnchanged()
    {
        RecordingPasteboard pasteboard;
        ManualClock clock;
        VorlaDesignLanguageModel model;
        model.setClock(&clock);
        model.copyHex("#zz12");
        QCOMPARE(pasteboard.texts(), QStringList({"#zz12"}));
        QCOMPARE(model.copiedHex(), "#zz12");
    }

    void copiedCaptionTimerOutlivesTheSection()
    {
        RecordingPasteboard pasteboard;
        ManualClock clock;
        auto *model = new VorlaDesignLanguageModel;
        model->setClock(&clock);
        model->copyHex("#111111");
        delete model;
        clock.advance(1400); // the timer ends and touches nothing
        QCOMPARE(clock.pendingSleeps(), 0);
    }

    // Sources list

    void sourceTexts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("fresh");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("freshText");
        QTest::newRow("grouped count") << qint64(1234) << qint64(3) << "1,234" << "+3 new";
        QTest::newRow("nothing new") << qint64(0) << qint64(0) << "0" << "";
        QTest::newRow("negative new") << qint64(12) << qint64(-1) << "12" << "";
        QTest::newRow("one new") << qint64(1) << qint64(1) << "1" << "+1 new";
        QTest::newRow("many new, plain decimal") << qint64(12000) << qint64(1500) << "12,000" << "+1500 new";
    }
    void sourceTexts()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, fresh);
        QTEST(VorlaSourcesListModel::countText(count), "countText");
        QTEST(VorlaSourcesListModel::freshText(fresh), "freshText");
    }

    void sourceRowsFromQml()
    {
        VorlaSourcesListModel model;
        // Rows as a page written in QML hands them in: maps with the field names.
        model.setSources(QVariantList{
            QVariantMap{{"id", "annotations"}, {"label", "Annotations"}, {"count", 4}, {"fresh", 2},
                        {"badge", "Strongest signal"}, {"icon", "mappin.and.ellipse"}, {"iconSize", 15},
                        {"opens", true}, {"actionTitle", "Annotate"}},
            QVariantMap{{"id", "feedback"}, {"label", "Feedback"}, {"count", 0}, {"actionTitle", "Review"}},
        });
        const QVariantList rows = model.rows();
        QCOMPARE(rows.size(), 2);
        const QVariantMap first = rows.first().toMap();
        QCOMPARE(first.value("badge").toString(), "Strongest signal");
        QCOMPARE(first.value("freshText").toString(), "+2 new");
        QCOMPARE(first.value("iconSize").toReal(), 15.0);
        QVERIFY(first.value("opens").toBool());
        const QVariantMap second = rows.last().toMap();
        QCOMPARE(second.value("badge").toString(), QString());
        QCOMPARE(second.value("freshText").toString(), QString());
        QCOMPARE(second.value("iconSize").toReal(), 14.0);
        QVERIFY(!second.value("opens").toBool());

        VorlaSource source;
        source.id = "swipes";
        source.count = 1234;
        model.setSources(QVariant::fromValue(QList<VorlaSource>{source}));
        QCOMPARE(texts(model.rows(), "countText"), QStringList({"1,234"}));
    }

    // Evidence tiles

    void evidenceTile_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<QString>("image");
        QTest::addColumn<std::optional<QString>>("motionVersion");
        using P = std::optional<QString>;
        QTest::newRow("screenshot") << P("u/3.png") << "https://api.vorla.app/storage/v1/object/public/screenshots/u/3.png"
                                    << P();
        QTest::newRow("video poster") << P("motion/u/v7.mp4")
                                      << "https://vorla.app/api/motion/6f1c2a00-0000-4000-8000-000000000003/media?kind=poster"
                                      << P("v7");
        QTest::newRow("no path") << P("") << "" << P();
    }
    void evidenceTile()
    {
        QFETCH(std::optional<QString>, path);
        const VorlaEvidence evidence = design(3, path);
        VorlaEvidenceTileModel tile;
        tile.setDesign(QVariant::fromValue(evidence));
        QCOMPARE(tile.name(), "Design 3");
        QTEST(tile.imageURL().toString(QUrl::FullyEncoded), "image");

        QSignalSpy opened(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        tile.open(); // a tile without an image opens its page all the same
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), "vorlaOpenReferenceEntry");
        const auto entry = opened.first().at(1).value<ReferenceEntry>();
        QCOMPARE(entry.id, evidence.id);
        QCOMPARE(entry.origin, "My Vorla");
        QCOMPARE(entry.authorUsername, evidence.ownerUsername);
        QVERIFY(!entry.opensAnnotations);
        QTEST(entry.motionVersion, "motionVersion");
    }
};

QTEST_MAIN(TestProfilePresenters)
#include "tst_profile_presenters.moc"
