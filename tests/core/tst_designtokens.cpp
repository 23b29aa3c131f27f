#include "Color.h"
#include "DesignTokenDescriptions.h"
#include "DesignTokens.h"
#include "JsonAssert.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// JSON text written with single quotes, which become double quotes.
QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The three keys every encoding carries, merged under the given members.
QByteArray withBase(const QByteArray &members)
{
    QByteArray text = j("{'colors':[],'suggestedTags':[],'rawAnalysis':''");
    if (!members.isEmpty())
        text += ',' + members;
    return text + '}';
}

QByteArray nested(int depth, const QByteArray &inner)
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

} // namespace

class TestDesignTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each document is decoded and encoded again; a refused document has no output.
    void documentsNormalise_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output"); // empty: the document is refused

        QTest::newRow("array") << QByteArray("[]") << QByteArray();
        QTest::newRow("string") << j("'tokens'") << QByteArray();
        QTest::newRow("not json") << QByteArray("colors: red") << QByteArray();
        QTest::newRow("truncated") << QByteArray("{\"colors\":[{\"hex\":\"#FFF") << QByteArray();
        QTest::newRow("invalid utf-8") << QByteArray("{\"shadow\":\"\xff\xfe\"}") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}") << withBase({});
        QTest::newRow("unknown and snake_case keys ignored")
            << j("{'border_radius':4,'BorderRadius':4,'extra':{'a':1}}") << withBase({});

        QTest::newRow("measurement integer") << j("{'borderRadius':8,'fontWeight':500}")
                                             << withBase(j("'borderRadius':'8','fontWeight':'500'"));
        QTest::newRow("measurement fraction") << j("{'padding':16.5,'spacing':0.35}")
                                              << withBase(j("'padding':'16.5','spacing':'0.35'"));
        QTest::newRow("measurement negative and zero fraction")
            << j("{'fontSize':-2,'padding':16.0,'spacing':-0}")
            << withBase(j("'fontSize':'-2','padding':'16','spacing':'0'"));
        QTest::newRow("measurement no exponent")
            << j("{'fontSize':1e21,'padding':1.5e-7}")
            << withBase(j("'fontSize':'1000000000000000000000','padding':'0.00000015'"));
        QTest::newRow("measurement integer beyond 2^53 stays exact")
            << j("{'fontSize':9007199254740993}")
            << withBase(j("'fontSize':'9007199254740993'"));
        QTest::newRow("measurement text kept") << j("{'borderRadius':'none','padding':' 16 24 '}")
                                               << withBase(j("'borderRadius':'none','padding':' 16 24 '"));
        QTest::newRow("measurement bool refuses") << j("{'borderRadius':true}") << QByteArray();
        QTest::newRow("measurement array refuses") << j("{'spacing':[8]}") << QByteArray();

        QTest::newRow("shadow number refuses") << j("{'shadow':0}") << QByteArray();
        QTest::newRow("shadow null absent") << j("{'shadow':null}") << withBase({});
        QTest::newRow("name number refuses") << j("{'suggestedName':5}") << QByteArray();

        QTest::newRow("colours kept unvalidated")
            << j("{'colors':[{'hex':'red','role':'','id':'x','extra':1}]}")
            << j("{'colors':[{'hex':'red','role':''}],'suggestedTags':[],'rawAnalysis':''}");
        QTest::newRow("colour without role refuses") << j("{'colors':[{'hex':'#FFFFFF'}]}")
                                                     << QByteArray();
        QTest::newRow("colour hex null refuses")
            << j("{'colors':[{'hex':null,'role':'text'}]}") << QByteArray();
        QTest::newRow("one bad colour refuses")
            << j("{'colors':[{'hex':'#000000','role':'text'},7]}") << QByteArray();
        QTest::newRow("colours null") << j("{'colors':null}") << withBase({});
        QTest::newRow("colours object refuses") << j("{'colors':{}}") << QByteArray();

        QTest::newRow("tags") << j("{'suggestedTags':['dark-mode','']}")
                              << j("{'colors':[],'suggestedTags':['dark-mode',''],'rawAnalysis':''}");
        QTest::newRow("tag number refuses") << j("{'suggestedTags':['a',1]}") << QByteArray();
        QTest::newRow("tag null refuses") << j("{'suggestedTags':[null]}") << QByteArray();

        QTest::newRow("confidence integer") << j("{'platformConfidence':1}")
                                            << withBase(j("'platformConfidence':1"));
        QTest::newRow("confidence out of range kept") << j("{'platformConfidence':7}")
                                                      << withBase(j("'platformConfidence':7"));
        QTest::newRow("confidence text refuses") << j("{'platformConfidence':'0.92'}")
                                                 << QByteArray();
        QTest::newRow("deferred") << j("{'analysisDeferred':true}")
                                  << withBase(j("'analysisDeferred':true"));
        QTest::newRow("deferred text refuses") << j("{'analysisDeferred':'true'}") << QByteArray();
        QTest::newRow("raw analysis null") << j("{'rawAnalysis':null}") << withBase({});
        QTest::newRow("raw analysis number refuses") << j("{'rawAnalysis':1}") << QByteArray();

        QTest::newRow("schema version") << j("{'schemaVersion':2}") << withBase(j("'schemaVersion':2"));
        QTest::newRow("schema version text dropped") << j("{'schemaVersion':'2'}") << withBase({});
        QTest::newRow("schema version fraction dropped") << j("{'schemaVersion':2.5}") << withBase({});

        QTest::newRow("typography string dropped")
            << j("{'typography':'big','fontSize':14}") << withBase(j("'fontSize':'14'"));
        QTest::newRow("typography bad field dropped")
            << j("{'typography':{'hierarchyLevels':'3'},'shapes':{'consistency':'mixed'}}")
            << withBase(j("'shapes':{'consistency':'mixed'}"));
        QTest::newRow("typography tolerant family")
            << j("{'typography':{'dominantFamily':3,'hierarchyLevels':3}}")
            << withBase(j("'typography':{'hierarchyLevels':3}"));
        QTest::newRow("typography sizes")
            << j("{'typography':{'sizes':[12,16.5,'14']}}")
            << withBase(j("'typography':{'scale':['12','16.5','14']}"));
        QTest::newRow("typography scale wins even empty")
            << j("{'typography':{'scale':[],'sizes':[12]}}") << withBase(j("'typography':{'scale':[]}"));
        QTest::newRow("typography scale null uses sizes")
            << j("{'typography':{'scale':null,'sizes':[12]}}")
            << withBase(j("'typography':{'scale':['12']}"));
        QTest::newRow("typography scale wrong type does not fall back")
            << j("{'typography':{'scale':'12','sizes':[12]}}") << withBase({});
        QTest::newRow("typography scale with null element fails")
            << j("{'typography':{'scale':[12,null]}}") << withBase({});

        QTest::newRow("shadows values become styles")
            << j("{'shadows':{'values':['0 1 3 black']}}")
            << withBase(j("'shadows':{'styles':['0 1 3 black']}"));
        QTest::newRow("shadow styles are not measurements")
            << j("{'shadows':{'styles':[2]}}") << withBase({});

        QTest::newRow("element style alternatives")
            << j("{'elements':[{'type':'card','bbox':[0,0,375,56.5],'style':{'background':'#FFF','color':'#000','borderRadius':12}}]}")
            << withBase(j("'elements':[{'type':'card','bbox':[0,0,375,56.5],'style':{'bg':'#FFF','fg':'#000','radius':'12'}}]"));
        QTest::newRow("element main keys win")
            << j("{'elements':[{'style':{'bg':'#111','background':'#222','radius':'4','borderRadius':8}}]}")
            << withBase(j("'elements':[{'style':{'bg':'#111','radius':'4'}}]"));
        QTest::newRow("one bad element drops the list")
            << j("{'elements':[{'type':'card'},{'bbox':[0,'0',1,1]}],'imageMeta':{'orientation':'portrait'}}")
            << withBase(j("'imageMeta':{'orientation':'portrait'}"));
        QTest::newRow("elements not an array dropped") << j("{'elements':{}}") << withBase({});

        QTest::newRow("pair key forms kept apart")
            << j("{'colorAnalysis':{'textBackgroundPairs':[{'bg':'#FFF','contrastRatio':4.5},{'background':'#000','bg':'#111','contrast':15.3,'contrastRatio':15}]}}")
            << withBase(j("'colorAnalysis':{'textBackgroundPairs':[{'bg':'#FFF','contrastRatio':4.5},{'background':'#000','bg':'#111','contrast':15.3,'contrastRatio':15}]}"));
        QTest::newRow("bad pair drops only the pairs")
            << j("{'colorAnalysis':{'contrastLevel':'high','lightness':'light','textBackgroundPairs':[{'contrast':'high'}]}}")
            << withBase(j("'colorAnalysis':{'contrastLevel':'high','lightness':'light'}"));
        QTest::newRow("composition is tolerant")
            << j("{'composition':{'layoutType':'single-column','whitespaceRatio':'0.35','visualHierarchyDepth':2.5,'density':3,'symmetry':'symmetric'}}")
            << withBase(j("'composition':{'layoutType':'single-column','symmetry':'symmetric'}"));
        QTest::newRow("identity and product are tolerant")
            << j("{'designIdentity':{'platform':1,'appName':'Ledger','designSystemHints':['a',1]},'productCategory':{'confidence':0.8,'primary':null}}")
            << withBase(j("'designIdentity':{'appName':'Ledger','designSystemHints':['a',1]},'productCategory':{'confidence':0.8}"));
        QTest::newRow("image meta number fails the part")
            << j("{'imageMeta':{'aspectRatio':1.5,'orientation':'portrait'}}") << withBase({});
        QTest::newRow("visible text strings only")
            << j("{'visibleText':{'headings':['Hi'],'labels':[1]},'spacingScale':{'values':[4,8],'dominantGap':8}}")
            << withBase(j("'spacingScale':{'values':['4','8'],'dominantGap':'8'}"));

        // The JSON parser refuses nesting beyond its limit, so such a document is refused as a
        // whole rather than crashing; moderate nesting in a free value is kept.
        QTest::newRow("nesting beyond the parser limit")
            << (j("{'composition':{'readingOrder':") + nested(5000, "1") + "}}") << QByteArray();
        QTest::newRow("nesting within the limit")
            << (j("{'composition':{'readingOrder':") + nested(500, "1") + "}}")
            << withBase(j("'composition':{'readingOrder':") + nested(500, "1") + "}");
    }
    void documentsNormalise()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        const std::expected<DesignTokens, DecodingError> tokens = DesignTokens::fromJson(input);
        if (output.isEmpty()) {
            QVERIFY(!tokens);
            QVERIFY(DesignTokens::fromJsonOrEmpty(input) == DesignTokens::empty());
            return;
        }
        QVERIFY2(tokens, qPrintable(message(tokens.error())));
        const std::expected<QJsonObject, EncodingError> encoded = tokens->encode();
        QVERIFY(encoded);
        VORLA_COMPARE_JSON(*encoded, JsonAssert::parse(output));
        QCOMPARE(tokens->toJson().value(), QJsonDocument(*encoded).toJson(QJsonDocument::Compact));

        // Normalising twice changes nothing more.
        const std::expected<DesignTokens, DecodingError> again = DesignTokens::decode(*encoded);
        QVERIFY(again);
        VORLA_COMPARE_JSON(*again->encode(), *encoded);
    }

    void emptyValue()
    {
        const DesignTokens &empty = DesignTokens::empty();
        QCOMPARE(&empty, &DesignTokens::empty());
        QVERIFY(*DesignTokens::fromJson("{}") == empty);
        QCOMPARE(empty.toJson().value(), (j("{'colors':[],'rawAnalysis':'','suggestedTags':[]}")));
    }

    void colourIdentifiersAreFreshEachDecoding()
    {
        const QByteArray doc = j("{'colors':[{'hex':'#FFFFFF','role':'text'},{'hex':'#FFFFFF','role':'text'}]}");
        const DesignTokens first = *DesignTokens::fromJson(doc);
        const DesignTokens second = *DesignTokens::fromJson(doc);
        QVERIFY(first.colors[0].id != first.colors[1].id);
        QVERIFY(first.colors[0].id != second.colors[0].id);
        QVERIFY(!(first == second));
    }

    // Free values keep integers, fractions, Booleans and nulls apart.
    void freeValuesKeepTheirKind()
    {
        const DesignTokens tokens = *DesignTokens::fromJson(
            j("{'composition':{'readingOrder':['heading',3,true,null,{'w':0.5}]},"
              "'productCategory':{'confidence':'high','primary':0.8,'secondary':9223372036854775807}}"));
        const AnyCodable::List &order = std::get<AnyCodable::List>(tokens.composition->readingOrder->value);
        QCOMPARE(order.size(), size_t(5));
        QCOMPARE(std::get<QString>(order[0].value), QStringLiteral("heading"));
        QCOMPARE(std::get<qint64>(order[1].value), qint64(3));
        QCOMPARE(std::get<bool>(order[2].value), true);
        QVERIFY(order[3].isNull());
        QCOMPARE(std::get<double>(std::get<AnyCodable::Map>(order[4].value).at("w").value), 0.5);
        QCOMPARE(std::get<QString>(tokens.productCategory->confidence->value), QStringLiteral("high"));
        QCOMPARE(std::get<double>(tokens.productCategory->primary->value), 0.8);
        QCOMPARE(std::get<qint64>(tokens.productCategory->secondary->value),
                 std::numeric_limits<qint64>::max());
        QCOMPARE(tokens.toJson().value(),
                 j("{'colors':[],'composition':{'readingOrder':['heading',3,true,null,{'w':0.5}]},"
                   "'productCategory':{'confidence':'high','primary':0.8,'secondary':9223372036854775807},"
                   "'rawAnalysis':'','suggestedTags':[]}"));
    }

    void nonFiniteNumbersCannotBeEncoded_data()
    {
        QTest::addColumn<DesignTokens>("tokens");
        DesignTokens confidence;
        confidence.platformConfidence = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("confidence") << confidence;
        DesignTokens ratio;
        ratio.composition = CompositionTokens{};
        ratio.composition->whitespaceRatio = std::numeric_limits<double>::infinity();
        QTest::newRow("composition ratio") << ratio;
        DesignTokens pair;
        pair.colorAnalysis = ColorAnalysisTokens{};
        pair.colorAnalysis->textBackgroundPairs = QList<TextBgPair>{TextBgPair{}};
        pair.colorAnalysis->textBackgroundPairs->first().contrast = -std::numeric_limits<double>::infinity();
        QTest::newRow("pair contrast") << pair;
        DesignTokens box;
        box.elements = QList<UIElementToken>{UIElementToken{}};
        box.elements->first().bbox = QList<double>{0, std::nan("")};
        QTest::newRow("element box") << box;
        DesignTokens free;
        free.productCategory = ProductCategoryTokens{};
        free.productCategory->primary = AnyCodable{AnyCodable::List{AnyCodable{std::nan("")}}};
        QTest::newRow("free value") << free;
    }
    void nonFiniteNumbersCannotBeEncoded()
    {
        QFETCH(DesignTokens, tokens);
        QCOMPARE(tokens.encode().error(), EncodingError::nonFiniteNumber);
        QCOMPARE(tokens.toJson().error(), EncodingError::nonFiniteNumber);
    }

    // The stored text is the encoded object written compact, byte for byte: texts that need
    // escaping, numbers of every form, and every member at once (their order).
    void textIsTheCompactEncoding_data()
    {
        QTest::addColumn<DesignTokens>("tokens");
        const auto named = [](const QString &name) {
            DesignTokens tokens;
            tokens.suggestedName = name;
            tokens.colors = {ColorToken(name, QStringLiteral("text"))};
            tokens.suggestedTags = {name, QString()};
            return tokens;
        };
        QTest::newRow("quote and backslash") << named(QStringLiteral("a\"b\\c"));
        QTest::newRow("control characters") << named(QStringLiteral("line\nbreak\ttab\x01\x1f\b\f\r"));
        QTest::newRow("delete character") << named(QStringLiteral("x\x7fy"));
        QTest::newRow("accents and emoji") << named(QStringLiteral("Café ✓ \U0001F600"));
        QTest::newRow("lone surrogate") << named(QString(QChar(0xD800)) + QStringLiteral("tail"));
        QTest::newRow("empty") << named(QString());

        const auto confident = [](double confidence) {
            DesignTokens tokens;
            tokens.platformConfidence = confidence;
            return tokens;
        };
        QTest::newRow("fraction") << confident(0.82);
        QTest::newRow("shortest fraction") << confident(0.1 + 0.2);
        QTest::newRow("tiny fraction") << confident(1.5e-7);
        QTest::newRow("integral") << confident(1);
        QTest::newRow("negative zero") << confident(-0.0);
        QTest::newRow("integral 1e15") << confident(1e15);
        QTest::newRow("integral 1e16") << confident(1e16);
        QTest::newRow("beyond 2^53") << confident(9007199254740993.0);
        QTest::newRow("largest") << confident(std::numeric_limits<double>::max());
        QTest::newRow("smallest") << confident(std::numeric_limits<double>::denorm_min());

        DesignTokens version;
        version.schemaVersion = std::numeric_limits<qint64>::min();
        QTest::newRow("schema version") << version;

        const auto typography = [](const char *json) {
            DesignTokens tokens;
            tokens.typography = TypographyTokens::decode(QJsonDocument::fromJson(j(json)).object()).value();
            return tokens;
        };
        QTest::newRow("typography, every field") << typography(
            "{'scale':[12,'14px'],'weights':['400',700],'dominantSize':'16px','dominantWeight':'600',"
            "'hierarchyLevels':-9007199254740993,'lineHeight':'1.5','dominantFamily':'Caf\\u00e9 \\\\ \\\"Sans\\\"'}");
        QTest::newRow("typography, empty lists") << typography("{'scale':[],'weights':[]}");
        QTest::newRow("typography, no fields") << typography("{}");
        QTest::newRow("every member") << *DesignTokens::fromJson(j(
            "{'colors':[{'hex':'#FFF','role':'background'},{'hex':'#000','role':'text'}],'borderRadius':'12px',"
            "'shadow':'0 2px 8px black','padding':'16','fontSize':14,'fontWeight':'600','spacing':8,"
            "'suggestedTags':['card','dark'],'suggestedName':'Card','suggestedCategory':'Cards',"
            "'suggestedPlatform':'web','platformConfidence':0.82,'suggestedProjectName':'Ledger',"
            "'rawAnalysis':'calm','analysisDeferred':false,"
            "'typography':{'scale':[12,14],'dominantFamily':'Inter','hierarchyLevels':3},"
            "'shapes':{'radii':[4,8],'consistency':'mixed'},'spacingScale':{'values':[4,8],'dominantGap':8},"
            "'shadows':{'styles':['0 1 3 black'],'elevation':'low'},"
            "'elements':[{'type':'card','bbox':[0,0,375,56.5],'style':{'bg':'#FFF','radius':12}},{'type':'button'}],"
            "'composition':{'layoutType':'grid','whitespaceRatio':0.35},"
            "'colorAnalysis':{'contrastLevel':'high','textBackgroundPairs':[{'bg':'#FFF','contrastRatio':4.5}]},"
            "'designIdentity':{'appName':'Ledger'},'productCategory':{'confidence':0.8,'primary':'finance'},"
            "'imageMeta':{'orientation':'portrait'},'visibleText':{'headings':['Hi \\u00e9']},'schemaVersion':2}"));
    }
    void textIsTheCompactEncoding()
    {
        QFETCH(DesignTokens, tokens);
        const std::expected<QJsonObject, EncodingError> encoded = tokens.encode();
        QVERIFY(encoded);
        QCOMPARE(tokens.toJson().value(), QJsonDocument(*encoded).toJson(QJsonDocument::Compact));
    }

    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("hash") << "#FF0000" << 255 << 0 << 0;
        QTest::newRow("bare") << "FF0000" << 255 << 0 << 0;
        QTest::newRow("hashes at both ends") << "##00FF00#" << 0 << 255 << 0;
        QTest::newRow("inner hash stops the scan") << "#12#34" << 0 << 0 << 0x12;
        QTest::newRow("three digits not expanded") << "#FFF" << 0 << 15 << 255;
        QTest::newRow("eight digits: last six") << "#AABBCCDD" << 0xBB << 0xCC << 0xDD;
        QTest::newRow("0x prefix and blanks") << "  0x336699" << 0x33 << 0x66 << 0x99;
        QTest::newRow("lower case") << "#abcdef" << 0xAB << 0xCD << 0xEF;
        QTest::newRow("digits up to the first other") << "#12zz" << 0 << 0 << 0x12;
        QTest::newRow("overflow is all ones") << "#FFFFFFFFFFFFFFFFFF00" << 255 << 255 << 255;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("not hex") << "purple" << 0 << 0 << 0;
    }
    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const QColor color = Color::fromHex(text);
        QCOMPARE(color.red(), red);
        QCOMPARE(color.green(), green);
        QCOMPARE(color.blue(), blue);
        QCOMPARE(color.alphaF(), 1.0f);
        QCOMPARE(color, QColor::fromRgb(red, green, blue)); // plain 8-bit sRGB, opaque
    }

    void darkHexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        QTest::newRow("black") << "#000000" << true;
        QTest::newRow("white") << "#FFFFFF" << false;
        QTest::newRow("grey just below 0.4") << "#656565" << true;
        QTest::newRow("grey just above 0.4") << "#676767" << false;
        QTest::newRow("green weighs most") << "#00B000" << false;
        QTest::newRow("blue weighs least") << "#0000FF" << true;
        QTest::newRow("no hash, lower case") << "1a1a2e" << true;
        QTest::newRow("hashes anywhere removed") << "#1A#1A2E" << true;
        QTest::newRow("three digits") << "#000" << false;
        QTest::newRow("eight digits") << "#000000FF" << false;
        QTest::newRow("not hex") << "#00000G" << false;
        QTest::newRow("empty") << "" << false;
    }
    void darkHexColor()
    {
        QFETCH(QString, text);
        QFETCH(bool, dark);
        QCOMPARE(DesignTokenDescriptions::isDarkHexColor(text), dark);
    }
};

QTEST_GUILESS_MAIN(TestDesignTokens)
#include "tst_designtokens.moc"
