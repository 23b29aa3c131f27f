#include "VorlaInsights.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Reference = VorlaInsights::Reference;
using Swatch = VorlaInsights::Swatch;
using Share = VorlaInsights::Share;

namespace {

Reference fromTokens(const QJsonValue &json)
{
    Reference r;
    const auto tokens = DesignTokens::decode(json);
    if (!tokens)
        qFatal("fixture tokens do not read");
    r.tokens = *tokens;
    r.date = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return r;
}

// Fixtures may write JSON with single quotes.
Reference ref(const char *tokensJson, QStringList tags = {})
{
    Reference r = fromTokens(QJsonDocument::fromJson(QByteArray(tokensJson).replace('\'', '"')).object());
    r.tags = std::move(tags);
    return r;
}

QList<Reference> refs(const QStringList &tokenJsons)
{
    QList<Reference> list;
    for (const QString &json : tokenJsons)
        list.append(ref(json.toUtf8().constData()));
    return list;
}

// One reference per value, each with the value under `group.field` (the group without the
// field for an empty value).
QList<Reference> refsWith(const QString &group, const QString &field, const QStringList &values)
{
    QList<Reference> list;
    for (const QString &value : values) {
        const QJsonObject inner = value.isEmpty() ? QJsonObject() : QJsonObject{{field, value}};
        list.append(fromTokens(QJsonObject{{group, inner}}));
    }
    return list;
}

Reference cited(const QString &name, bool favorite, qint64 secs, bool withScreenshot = true)
{
    Reference r;
    r.evidence = VorlaEvidence{QUuid::createUuid(), name,
                               withScreenshot ? std::optional<QString>(name + ".png") : std::nullopt, std::nullopt};
    r.isFavorite = favorite;
    r.date = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    return r;
}

} // namespace

class TestDesignInsights : public QObject
{
    Q_OBJECT

private slots:
    void emptyInputGivesEmptyInsights()
    {
        const VorlaInsights insights = VorlaInsights::build({});
        QCOMPARE(insights, VorlaInsights());
        QCOMPARE(insights.analyzed, 0);
        QVERIFY(!insights.weight && !insights.radius && !insights.flatShare);
        QVERIFY(insights.keywords().isEmpty());
    }

    void referencesWithoutUsableTokensStillGiveTagsAndEvidence()
    {
        Reference bare = ref(R"({"colors": [], "suggestedTags": ["Calm"]})");
        bare.evidence = VorlaEvidence{QUuid::createUuid(), "One", QString("a.png"), std::nullopt};
        Reference none;
        none.tags = {"calm"};
        const VorlaInsights insights = VorlaInsights::build({bare, none});
        QCOMPARE(insights.analyzed, 0);
        QCOMPARE(insights.tags, QStringList({"Calm"}));
        QCOMPARE(insights.evidence.size(), 1);
    }

    void paletteClustersAndSplitsAccents_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QList<Swatch>>("neutrals");
        QTest::addColumn<QList<Swatch>>("accents");
        QTest::newRow("near white joins white")
            << QStringList{"{'colors':[{'hex':'#FFFFFF','role':'bg'},{'hex':'#000000','role':'text'}]}",
                           "{'colors':[{'hex':'#FEFEFE','role':'bg'},{'hex':'#FF0000','role':'accent'}]}"}
            << QList<Swatch>{{"#FFFFFF", 0.5}, {"#000000", 0.25}} << QList<Swatch>{{"#FF0000", 0.25}};
        QTest::newRow("unreadable hex still weighs")
            << QStringList{"{'colors':[{'hex':'#FFF','role':'a'},{'hex':'rgb(0,0,0)','role':'b'},{'hex':' 1a2b3c','role':'c'}]}"}
            << QList<Swatch>{} << QList<Swatch>{{"#1A2B3C", 1.0 / 3}};
        QTest::newRow("distance 28 starts a cluster")
            << QStringList{"{'colors':[{'hex':'#646464','role':'a'},{'hex':'#806464','role':'b'}]}"}
            << QList<Swatch>{{"#646464", 0.5}, {"#806464", 0.5}} << QList<Swatch>{};
        QTest::newRow("distance 27.9 joins")
            << QStringList{"{'colors':[{'hex':'#646464','role':'a'},{'hex':'#7F6B64','role':'b'}]}"}
            << QList<Swatch>{{"#726864", 1.0}} << QList<Swatch>{};
        QTest::newRow("first close cluster wins over the nearer one")
            << QStringList{"{'colors':[{'hex':'#646464','role':'a'},{'hex':'#826464','role':'b'},{'hex':'#786464','role':'c'}]}"}
            << QList<Swatch>{{"#6E6464", 2.0 / 3}, {"#826464", 1.0 / 3}} << QList<Swatch>{};
        QTest::newRow("palette percentages, accent at exactly 1 % left out")
            << QStringList{"{'colors':[{'hex':'#00FF00','role':'x'}],'colorAnalysis':{'dominantPalette':["
                           "{'hex':'#FFFFFF','percentage':97},{'hex':'#FF0000','percentage':1},"
                           "{'hex':'#0000FF','percentage':2},{'percentage':50},'#123456']}}"}
            << QList<Swatch>{{"#FFFFFF", 0.97}} << QList<Swatch>{{"#0000FF", 0.02}};
        QTest::newRow("default weight 0.1, fractional percentage")
            << QStringList{"{'colorAnalysis':{'dominantPalette':[{'hex':'#FFFFFF'},{'hex':'#000000','percentage':0.3}]}}"}
            << QList<Swatch>{{"#000000", 0.75}, {"#FFFFFF", 0.25}} << QList<Swatch>{};
        QTest::newRow("empty palette list does not fall back to colours, still counts")
            << QStringList{"{'colors':[{'hex':'#FFFFFF','role':'x'}],'colorAnalysis':{'dominantPalette':[{'name':'x'}]}}",
                           "{'colors':[{'hex':'#000000','role':'x'}],'colorAnalysis':{'dominantPalette':'dark'}}"}
            << QList<Swatch>{{"#000000", 0.5}} << QList<Swatch>{};
    }
    void paletteClustersAndSplitsAccents()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QList<Swatch>, neutrals);
        QFETCH(QList<Swatch>, accents);
        const VorlaInsights insights = VorlaInsights::build(refs(tokens));
        const auto text = [](const QList<Swatch> &swatches) {
            QStringList t;
            for (const Swatch &s : swatches)
                t << s.hex + QString::number(s.share, 'f', 6);
            return t;
        };
        QCOMPARE(text(insights.neutrals), text(neutrals));
        QCOMPARE(text(insights.accents), text(accents));
    }

    void paletteKeepsFiveOfEach()
    {
        QStringList colors;
        for (int i = 0; i < 7; ++i)
            colors << QString("{'hex':'#%1%1%1','role':'x'}").arg(i * 40, 2, 16, QLatin1Char('0'));
        for (const char *hex : {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#00FFFF", "#FF00FF"})
            colors << QString("{'hex':'%1','role':'x'}").arg(hex);
        const VorlaInsights insights = VorlaInsights::build(refs({"{'colors':[" + colors.join(',') + "]}"}));
        QCOMPARE(insights.neutrals.size(), 5);
        QCOMPARE(insights.neutrals.first().hex, "#000000");
        QCOMPARE(insights.accents.size(), 5);
        QCOMPARE(insights.accents.first().hex, "#FF0000");
    }

    void toneFromDominantValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("tone");
        QTest::newRow("mostly dark") << "lightness" << QStringList{"dark", " Dark", "light"} << QStringList{"Mostly dark"};
        QTest::newRow("a third is not enough") << "lightness" << QStringList{"dark", "light", "balanced"} << QStringList{};
        QTest::newRow("two values are too few") << "lightness" << QStringList{"dark", "dark"} << QStringList{};
        QTest::newRow("absent values do not count") << "lightness" << QStringList{"dark", "dark", ""} << QStringList{};
        QTest::newRow("balanced") << "lightness" << QStringList{"balanced", "balanced", "balanced"}
                                  << QStringList{"Light and dark"};
        QTest::newRow("colourfulness") << "saturationProfile" << QStringList{"high_saturation", "HIGH_SATURATION", "muted"}
                                       << QStringList{"High saturation color"};
        QTest::newRow("AAA") << "contrastLevel" << QStringList{"AAA", "aaa", "AAA"} << QStringList{"High contrast"};
        QTest::newRow("aa") << "contrastLevel" << QStringList{"aa", "aa", "aa"} << QStringList{"Aa contrast"};
        QTest::newRow("medium") << "contrastLevel" << QStringList{"medium", "medium", "low"} << QStringList{"Medium contrast"};
    }
    void toneFromDominantValues()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        QFETCH(QStringList, tone);
        QCOMPARE(VorlaInsights::build(refsWith("colorAnalysis", field, values)).tone, tone);
    }

    void toneKeepsItsOrder()
    {
        const QList<Reference> three = refs(QStringList(3, R"({"colorAnalysis":{"lightness":"light","saturationProfile":"muted","contrastLevel":"aaa"}})"));
        QCOMPARE(VorlaInsights::build(three).tone, QStringList({"Mostly light", "Muted color", "High contrast"}));
    }

    void familiesWithoutVariantsOrGenericNames()
    {
        const QList<Reference> list = refsWith("typography", "dominantFamily",
                                               {"'SF Pro Display', -apple-system", "Inter Text", "sans-serif",
                                                "System-UI", "\"Inter\"", "inter", "Georgia"});
        QCOMPARE(VorlaInsights::build(list).families,
                 QList<Share>({{"Inter", 0.4}, {"SF Pro", 0.2}, {"inter", 0.2}}));
        QVERIFY(VorlaInsights::build(refsWith("typography", "dominantFamily", {"sans-serif", "System-UI"})).families.isEmpty());
    }

    void weightFromMedian_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("weight");
        QTest::newRow("400, 600 semibold, bold")
            << QStringList{R"({"fontWeight":400,"typography":{}})", R"({"typography":{"dominantWeight":"600 semibold"}})",
                           R"({"typography":{"dominantWeight":"bold"}})"}
            << "Medium";
        QTest::newRow("650") << QStringList{R"({"typography":{"dominantWeight":"650"}})"} << "Semibold";
        QTest::newRow("651") << QStringList{R"({"typography":{"dominantWeight":"651"}})"} << "Bold";
        QTest::newRow("350") << QStringList{R"({"typography":{"dominantWeight":"350"}})"} << "Light";
        QTest::newRow("450") << QStringList{R"({"typography":{"dominantWeight":"450"}})"} << "Regular";
        QTest::newRow("unreadable dominant does not fall back")
            << QStringList{R"({"fontWeight":"700","typography":{"dominantWeight":"heavy"}})"} << "";
        QTest::newRow("leading space reads nothing") << QStringList{R"({"typography":{"dominantWeight":" 500"}})"} << "";
        QTest::newRow("font weight without typography is not analysed") << QStringList{R"({"fontWeight":"700"})"} << "";
        QTest::newRow("font weight when typography has none")
            << QStringList{R"({"fontWeight":"700","typography":{}})"} << "Bold";
    }
    void weightFromMedian()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QString, weight);
        QCOMPARE(VorlaInsights::build(refs(tokens)).weight.value_or(QString()), weight);
    }

    void radiusIsTheMedianBelow999()
    {
        const QList<Reference> list = refs({R"({"typography":{},"shapes":{"dominantRadius":"12px"}})",
                                            R"({"typography":{},"borderRadius":"9999px"})",
                                            R"({"typography":{},"borderRadius":8})",
                                            R"({"typography":{},"borderRadius":"full"})"});
        QCOMPARE(VorlaInsights::build(list).radius, std::optional<double>(10));
        QCOMPARE(VorlaInsights::build(refs({R"({"typography":{},"borderRadius":"999"})"})).radius, std::nullopt);
    }

    void flatShareNeedsThreeDesigns()
    {
        const QList<Reference> two = refs({R"({"typography":{},"shadow":"none"})", R"({"typography":{},"shadow":"0 1px"})",
                                           R"({"typography":{}})"});
        QCOMPARE(VorlaInsights::build(two).flatShare, std::nullopt);
        const QList<Reference> three = refs({R"({"typography":{},"shadows":{"styles":["none"]},"shadow":"0 2px"})",
                                             R"({"typography":{},"shadows":{"styles":[]}})",
                                             R"({"typography":{},"shadows":{"styles":["none","0 1px 2px"]}})"});
        QCOMPARE(VorlaInsights::build(three).flatShare, std::optional<double>(2.0 / 3));
    }

    void densityKeepsTheThreeLabels()
    {
        const QList<Reference> list = refsWith("composition", "density", {"sparse", "sparse", "Dense", "balanced"});
        QCOMPARE(VorlaInsights::build(list).density, QList<Share>({{"spacious", 0.5}, {"compact", 0.25}}));
    }

    void layoutsAboveFifteenPercent()
    {
        QStringList values;
        values << QStringList(4, "bento_grid") << QStringList(3, "single-column") << QStringList(2, "list") << "hero";
        QCOMPARE(VorlaInsights::build(refsWith("composition", "layoutType", values)).layouts,
                 QStringList({"Bento grid", "Single column"}));
        QStringList thin;
        thin << QStringList(6, "split") << "a" << "b" << "c" << "d";
        QCOMPARE(VorlaInsights::build(refsWith("composition", "layoutType", thin)).layouts, QStringList({"Split"}));
    }

    void tagsRecurAcrossReferences()
    {
        Reference a = ref(R"({"suggestedTags":["ignored"]})", {"Dark-mode", "dark-mode", "Minimal", "UI", "single"});
        Reference b = ref(R"({"suggestedTags":["Minimal", "dark-mode", "App", "ignored"]})");
        Reference c;
        c.tags = {"[\"minimal\"", " \"ignored\"]"};
        const VorlaInsights insights = VorlaInsights::build({a, b, c});
        QCOMPARE(insights.tags, QStringList({"Minimal", "Dark mode", "Ignored"}));
    }

    void evidenceFavouritesFirstNewestFirst()
    {
        QList<Reference> list;
        list << cited("newer", false, 9000) << cited("no image", true, 9999, false);
        for (int i = 0; i < 7; ++i)
            list << cited(QString("fav%1").arg(i), true, 1000 + (i % 2 ? i : -i));
        QStringList names;
        for (const VorlaEvidence &e : VorlaInsights::build(list).evidence)
            names << e.name;
        QCOMPARE(names, QStringList({"fav5", "fav3", "fav1", "fav0", "fav2", "fav4"}));
    }

    void normalizeTags_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("normalized");
        QTest::newRow("JSON array split at its comma") << QStringList{"[\"minimal\"", " \"dark\"]"}
                                                       << QStringList{"minimal", "dark"};
        QTest::newRow("quotes and case") << QStringList{"Dark Mode", "'ui'"} << QStringList{"dark mode", "ui"};
        QTest::newRow("not an array of strings") << QStringList{"[1", "\"Two\"]"} << QStringList{"1", "two"};
        QTest::newRow("broken array") << QStringList{"[\"a, b"} << QStringList{"a, b"};
        QTest::newRow("empty pieces dropped") << QStringList{" ", "[]", "\t\"Calm\" "} << QStringList{"calm"};
        QTest::newRow("empty JSON elements dropped") << QStringList{"[\" Bold \", \"\"]"} << QStringList{"bold"};
    }
    void normalizeTags()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, normalized);
        QCOMPARE(VorlaInsights::normalizeTags(tags), normalized);
    }

    void keywords_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("tone");
        QTest::addColumn<QString>("density");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("overlap drops the shorter")
            << QStringList{"Minimal", "Dark mode"} << QStringList{"Mostly dark", "Muted color"} << "spacious" << "Medium"
            << QStringList{"Minimal", "Dark mode", "Muted color", "Spacious layouts", "Medium type"};
        QTest::newRow("longer replaces in place") << QStringList{"Dark", "Calm", "Dark mode"} << QStringList{} << ""
                                                  << "" << QStringList{"Dark mode", "Calm"};
        QTest::newRow("shorter after longer dropped") << QStringList{"Dark mode", "Dark"} << QStringList{} << "" << ""
                                                      << QStringList{"Dark mode"};
        QTest::newRow("generic and hedges") << QStringList{"Modern", "modern serif", "Clean", "Very", "user-friendly"}
                                            << QStringList{} << "" << "" << QStringList{"modern serif"};
        QTest::newRow("six at most") << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"Mostly g"} << "" << ""
                                     << QStringList{"a", "b", "c", "d", "e", "f"};
    }
    void keywords()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, tone);
        QFETCH(QString, density);
        QFETCH(QString, weight);
        QFETCH(QStringList, keywords);
        VorlaInsights insights;
        insights.tags = tags;
        insights.tone = tone;
        if (!density.isEmpty())
            insights.density = {{density, 0.6}, {"compact", 0.4}};
        if (!weight.isEmpty())
            insights.weight = weight;
        QCOMPARE(insights.keywords(), keywords);
    }

    void buildsOffTheCallingThread()
    {
        const QList<Reference> list = refsWith("composition", "density", {"sparse", "sparse", "sparse"});
        const VorlaInsights insights = QCoro::waitFor(VorlaInsights::buildInBackground(list));
        QCOMPARE(insights, VorlaInsights::build(list));
        QCOMPARE(insights.analyzed, 3);
    }
};

QTEST_GUILESS_MAIN(TestDesignInsights)
#include "tst_designinsights.moc"
