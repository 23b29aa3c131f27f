#include "Collection.h"
#include "CollectionItem.h"
#include "DateCoding.h"
#include "JsonAssert.h"
#include "ManualClock.h"
#include "PortfolioProject.h"
#include "Project.h"
#include "SampleWithAuthor.h"
#include "UserDefaults.h"
#include "VorlaProfile.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

QByteArray j(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

QJsonObject row(const char *text)
{
    return JsonAssert::parse(j(text)).toObject();
}

const char *const sampleId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tags_data()
    {
        QTest::addColumn<std::optional<QString>>("raw");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<std::optional<QString>>("convertedRaw");
        using Raw = std::optional<QString>;
        QTest::newRow("absent") << Raw() << QStringList() << Raw();
        QTest::newRow("spaces around commas") << Raw(" dark , minimal,\tbold ") << QStringList{"dark", "minimal", "bold"}
                                              << Raw("dark, minimal, bold");
        QTest::newRow("adjacent commas") << Raw("a,,b") << QStringList{"a", "b"} << Raw("a, b");
        QTest::newRow("only commas") << Raw(",,,") << QStringList() << Raw();
        QTest::newRow("blank piece") << Raw("a,  ,b") << QStringList{"a", "", "b"} << Raw("a, b");
        QTest::newRow("line break stays") << Raw("a\n, b") << QStringList{"a\n", "b"} << Raw("a\n, b");
        QTest::newRow("no-break space trimmed") << Raw(QString::fromUtf8("\u00a0a\u2003")) << QStringList{"a"}
                                                << Raw("a");
    }
    void tags()
    {
        QFETCH(std::optional<QString>, raw);
        QFETCH(QStringList, tags);
        QFETCH(std::optional<QString>, convertedRaw);
        Sample sample;
        sample.tagsRaw = raw;
        QCOMPARE(sample.tags(), tags);

        SampleWithAuthor embedded;
        embedded.tagsRaw = raw;
        QCOMPARE(embedded.toSample().tagsRaw, convertedRaw);
    }

    void sampleTokensFallBackToEmpty()
    {
        Sample sample;
        QVERIFY(sample.tokens() == DesignTokens::empty());
        sample.tokensData = "not json";
        QVERIFY(sample.tokens() == DesignTokens::empty());
        sample.tokensData = j("{'suggestedName':'Card'}");
        QCOMPARE(sample.tokens().suggestedName, std::optional<QString>("Card"));
    }

    void sampleEqualityComparesTokenBytes()
    {
        Sample a;
        a.tokensData = j("{'colors':[],'rawAnalysis':''}");
        Sample b = a;
        QVERIFY(a == b);
        b.tokensData = j("{'rawAnalysis':'','colors':[]}");
        QVERIFY(!(a == b));
        b = a;
        b.platformConfidence = 0.5;
        QVERIFY(!(a == b));
    }

    void embeddedSampleRows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("id and is_public only") << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','is_public':false}")
                                               << true;
        QTest::newRow("other columns ignored")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,'is_favorite':1,'color_hexes':[]}") << true;
        QTest::newRow("nulls are absent")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,'name':null,'tokens_data':null,'created_at':null}")
            << true;
        QTest::newRow("no is_public") << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E'}") << false;
        QTest::newRow("null id") << j("{'id':null,'is_public':true}") << false;
        QTest::newRow("id not a uuid") << j("{'id':'12','is_public':true}") << false;
        QTest::newRow("is_public as text") << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':'true'}") << false;
        QTest::newRow("confidence as text")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,'platform_confidence':'0.9'}") << false;
        QTest::newRow("date not a date")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,'created_at':'yesterday'}") << false;
        QTest::newRow("date as number")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,'created_at':1}") << false;
    }
    void embeddedSampleRows()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reads);
        QCOMPARE(SampleWithAuthor::decode(JsonAssert::parse(text)).has_value(), reads);
    }

    void toSampleFillsDefaults()
    {
        ManualClock clock;
        const SampleWithAuthor bare = *SampleWithAuthor::decode(
            row("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','is_public':true,'name':' \\n\\t',"
                "'user_id':'11111111-2222-3333-4444-555555555555','note':'n',"
                "'tokens_data':{'suggestedPlatform':'website','platformConfidence':0.75}}"));
        const Sample sample = bare.toSample(&clock);
        QCOMPARE(sample.id.toString(QUuid::WithoutBraces).toUpper(), QString(sampleId));
        QCOMPARE(sample.name, QStringLiteral("Untitled"));
        QCOMPARE(sample.categoryName, QStringLiteral("Other"));
        QCOMPARE(sample.platform, std::optional<QString>("website"));
        QCOMPARE(sample.platformConfidence, std::optional<double>(0.75));
        QCOMPARE(sample.createdAt, clock.now());
        QCOMPARE(sample.updatedAt, clock.now());
        QCOMPARE(sample.note, std::optional<QString>("n"));
        QVERIFY(sample.isPublic && !sample.isFavorite && !sample.isArchived && !sample.projectID);
        QCOMPARE(sample.tokens().suggestedPlatform, std::optional<QString>("website"));

        const Sample dated = SampleWithAuthor::decode(
                                 row("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','is_public':false,"
                                     "'name':'  Pricing page \\n','category_name':'','platform':'ios_app',"
                                     "'created_at':'2025-03-04T05:06:07.250+00:00'}"))
                                 ->toSample(&clock);
        QCOMPARE(dated.name, QStringLiteral("Pricing page"));
        QCOMPARE(dated.categoryName, QString());
        QCOMPARE(dated.platform, std::optional<QString>("ios_app"));
        const QDateTime created(QDate(2025, 3, 4), QTime(5, 6, 7, 250), QTimeZone::utc());
        QCOMPARE(dated.createdAt, created);
        QCOMPARE(dated.updatedAt, created);
        // Without tokens the sample carries the encoding of the empty tokens, not an empty buffer.
        QCOMPARE(dated.tokensData, DesignTokens::empty().toJson().value());
    }

    void embeddedSampleWritesOnlyPresentKeys()
    {
        SampleWithAuthor sample;
        sample.id = QUuid(QString("{%1}").arg(sampleId));
        sample.isPublic = true;
        sample.tokensPayload = JSONDocument::decode(QJsonValue(QStringLiteral("{\"colors\":[]}")));
        sample.createdAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        VORLA_COMPARE_JSON(*sample.encode(),
                           row("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','is_public':true,"
                               "'tokens_data':{'colors':[]},'created_at':'2025-01-02T03:04:05.000Z'}"));
    }

    void isoDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: unreadable
        QTest::newRow("fraction Z") << "2025-01-02T03:04:05.123Z" << qint64(1735787045123);
        QTest::newRow("microseconds and offset") << "2025-01-02T03:04:05.123456+00:00" << qint64(1735787045123);
        QTest::newRow("whole seconds") << "2025-01-02T03:04:05Z" << qint64(1735787045000);
        QTest::newRow("other offset") << "2025-01-02T05:04:05+02:00" << qint64(1735787045000);
        QTest::newRow("offset behind UTC") << "2024-03-01T10:00:00-05:00" << qint64(1709305200000);
        QTest::newRow("offset behind UTC, no colon") << "2024-03-01T10:00:00-0500" << qint64(1709305200000);
        QTest::newRow("no zone is UTC") << "2025-01-02T03:04:05" << qint64(1735787045000);
        QTest::newRow("garbage") << "soon" << qint64(-1);
    }
    void isoDates()
    {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const std::optional<QDateTime> date = DateCoding::fromIso8601(text);
        QCOMPARE(date ? date->toMSecsSinceEpoch() : -1, msecs);
    }

    void collections_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written"); // empty: unreadable
        QTest::newRow("minimal row takes defaults")
            << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555','name':'Ideas'}")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','user_id':'11111111-2222-3333-4444-555555555555','name':'Ideas',"
                 "'is_public':false,'view_count':0,'item_count':0,'saves_count':0}");
        QTest::newRow("cover without id dropped")
            << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555','name':'Ideas',"
                 "'is_public':true,'view_count':3,'cover_sample':{'name':'x'},'slug':'ideas'}")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','user_id':'11111111-2222-3333-4444-555555555555','name':'Ideas',"
                 "'is_public':true,'view_count':3,'item_count':0,'saves_count':0,'slug':'ideas'}");
        QTest::newRow("cover of the wrong type dropped")
            << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555','name':'I',"
                 "'cover_sample':[1]}")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','user_id':'11111111-2222-3333-4444-555555555555','name':'I',"
                 "'is_public':false,'view_count':0,'item_count':0,'saves_count':0}");
        QTest::newRow("cover kept")
            << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555','name':'I',"
                 "'cover_sample':{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','screenshot_path':'u/s.png'},"
                 "'last_activity_at':'2025-01-02T03:04:05Z'}")
            << j("{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','user_id':'11111111-2222-3333-4444-555555555555','name':'I',"
                 "'is_public':false,'view_count':0,'item_count':0,'saves_count':0,'last_activity_at':'2025-01-02T03:04:05.000Z',"
                 "'cover_sample':{'id':'0F8FAD5B-D9CB-469F-A165-70867728950E','screenshot_path':'u/s.png'}}");
        QTest::newRow("count as text")
            << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555','name':'I',"
                 "'view_count':'3'}")
            << QByteArray();
        QTest::newRow("no owner") << j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','name':'I'}") << QByteArray();
    }
    void collections()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        const std::expected<Collection, DecodingError> collection = Collection::decode(JsonAssert::parse(text));
        QCOMPARE(collection.has_value(), !written.isEmpty());
        if (collection)
            VORLA_COMPARE_JSON(collection->encode(), JsonAssert::parse(written));
    }

    void collectionItems()
    {
        const std::expected<CollectionItem, DecodingError> item = CollectionItem::decode(row(
            "{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','collection_id':'11111111-2222-3333-4444-555555555555',"
            "'sample_id':'0f8fad5b-d9cb-469f-a165-70867728950e','samples':{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','is_public':true}}"));
        QVERIFY(item);
        QCOMPARE(item->position, 0);
        QVERIFY(item->sample);
        QCOMPARE(item->encode()->value("position"), QJsonValue(0));

        QVERIFY(!CollectionItem::decode(row(
            "{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','collection_id':'11111111-2222-3333-4444-555555555555',"
            "'sample_id':'0f8fad5b-d9cb-469f-a165-70867728950e','samples':{'id':'0f8fad5b-d9cb-469f-a165-70867728950e'}}")));
    }

    void portfolio()
    {
        const QByteArray projectRow = j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','user_id':'11111111-2222-3333-4444-555555555555',"
                                        "'title':'Work','is_public':false,'sort_order':2}");
        const std::expected<PortfolioProject, DecodingError> project = PortfolioProject::decode(JsonAssert::parse(projectRow));
        QVERIFY(project);
        QVERIFY(!project->description && !project->createdAt && !project->items);
        QVERIFY(!PortfolioProject::decode(JsonAssert::parse(j("{'id':'0f8fad5b-d9cb-469f-a165-70867728950e',"
                                                              "'user_id':'11111111-2222-3333-4444-555555555555','title':'W','is_public':false}"))));

        const char *item = "{'id':'0f8fad5b-d9cb-469f-a165-70867728950e','project_id':'0f8fad5b-d9cb-469f-a165-70867728950e',"
                           "'user_id':'11111111-2222-3333-4444-555555555555','is_public':true,'sort_order':0,";
        const auto itemWith = [item](const char *rest) { return JsonAssert::parse(j(item) + j(rest)); };
        const std::expected<PortfolioItem, DecodingError> withText =
            PortfolioItem::decode(itemWith("'tokens_data':'{\\'colors\\':[]}','tags':null}"));
        QVERIFY(withText);
        QCOMPARE(withText->tokensPayload->data, std::optional<QByteArray>(j("{'colors':[]}")));
        QVERIFY(!withText->tags);
        QVERIFY(!PortfolioItem::decode(itemWith("'tokens_data':null}"))->tokensPayload);
        QVERIFY(!PortfolioItem::decode(itemWith("'tags':'a, b'}")));

        // Written rows carry the payload inline and leave absent columns out.
        const QJsonObject written = *withText->encode();
        VORLA_COMPARE_JSON(written.value("tokens_data"), row("{'colors':[]}"));
        QVERIFY(!written.contains("tags") && !written.contains("title"));
    }

    void projectsCompareCategoryBytes()
    {
        Project a{QUuid::createUuid(), "Web", "folder", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), "[]"};
        Project b = a;
        QVERIFY(a == b);
        b.customCategoriesData = "[ ]";
        QVERIFY(!(a == b));
        QVERIFY(b.customCategories().isEmpty());
        b.customCategoriesData = "not json";
        QVERIFY(b.customCategories().isEmpty());
    }

    void recordChange()
    {
        ManualClock clock;
        VorlaProfile profile;
        profile.version = 3;
        profile.recordChange("First", &clock);
        QCOMPARE(profile.version, 4);
        QCOMPARE(profile.changelog(), (QList<VorlaProfile::ChangelogEntry>{{4, clock.now(), "First"}}));
        // Dates inside the stored history are seconds since 2001.
        const QJsonArray stored = JsonAssert::parse(profile.changelogJSON->toUtf8()).toArray();
        QCOMPARE(stored.at(0).toObject().value("date").toDouble(), DateCoding::toReferenceSeconds(clock.now()));

        for (int i = 0; i < 9; ++i) {
            clock.advance(1000);
            profile.recordChange(QString::number(i), &clock);
        }
        QCOMPARE(profile.changelog().size(), 10);
        QCOMPARE(profile.changelog().last().summary, QStringLiteral("First"));
        profile.recordChange("Newest", &clock);
        const QList<VorlaProfile::ChangelogEntry> history = profile.changelog();
        QCOMPARE(history.size(), 10);
        QCOMPARE(history.first().summary, QStringLiteral("Newest"));
        QCOMPARE(history.first().version, 14);
        QCOMPARE(history.last().summary, QStringLiteral("0"));
    }

    void unreadableProfileTexts_data()
    {
        QTest::addColumn<QString>("changelog");
        QTest::addColumn<QString>("scoped");
        QTest::newRow("entry without summary / non-string value")
            << QString::fromUtf8(j("[{'version':1,'date':0,'summary':'a'},{'version':2,'date':1}]"))
            << QString::fromUtf8(j("{'Cards':'dense','Forms':3}"));
        QTest::newRow("date as text / array")
            << QString::fromUtf8(j("[{'version':1,'date':'2001','summary':'a'}]")) << QString::fromUtf8(j("['a']"));
        QTest::newRow("not json") << "[" << "{";
    }
    void unreadableProfileTexts()
    {
        QFETCH(QString, changelog);
        QFETCH(QString, scoped);
        ManualClock clock;
        VorlaProfile profile;
        profile.changelogJSON = changelog;
        profile.scopedProfilesJSON = scoped;
        QVERIFY(profile.changelog().isEmpty());
        QVERIFY(profile.scopedProfiles().isEmpty());
        profile.recordChange("Fresh", &clock);
        QCOMPARE(profile.changelog().size(), 1);
    }

    void scopedProfilesRoundTrip()
    {
        VorlaProfile profile;
        profile.setScopedProfiles({{"Cards", "Soft shadows"}, {"Forms", "Inline labels"}});
        QCOMPARE(profile.scopedProfiles().value("Forms"), QStringLiteral("Inline labels"));
    }

    void exportConfigFromUserDefaults()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("defaults.ini"));
        VorlaExportConfig config = VorlaExportConfig::fromUserDefaults(defaults);
        QVERIFY(config.enableExport && config.exportToCodex && config.exportToClaude && config.exportToCursor
                && config.includeSwipeInsights && config.includeAntiPreferences && config.includeSampleImages);
        QVERIFY(!config.includeAntiSlop);
        QVERIFY(config.changelog.isEmpty() && !config.antiPreferences && config.version == 0);

        defaults.setBool("exportToCursor", false);
        defaults.setString("exportToCodex", "false"); // wrong type: default
        defaults.setInt("includeSampleImages", 0);    // wrong type: default
        defaults.setBool("antiSlopEnabled", true);
        config = VorlaExportConfig::fromUserDefaults(defaults);
        QVERIFY(!config.exportToCursor);
        QVERIFY(config.exportToCodex);
        QVERIFY(config.includeSampleImages);
        QVERIFY(config.includeAntiSlop);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
