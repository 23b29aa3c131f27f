#include "JsonAssert.h"
#include "ManualClock.h"
#include "ProjectRow.h"
#include "RemoteSampleRow.h"
#include "SampleCategory.h"
#include "VorlaProfileRow.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QString sampleId = QStringLiteral("0F3E9A21-1111-4222-8333-444455556666");
const QString userId = QStringLiteral("1A2B3C4D-AAAA-4BBB-8CCC-DDDDEEEEFFFF");

QJsonObject minimalSampleRow()
{
    return {{"id", sampleId}, {"user_id", userId}, {"name", "Card"}, {"category_name", "Cards"}};
}

QByteArray tokensJson(const QJsonObject &extra = {})
{
    QJsonObject tokens{{"colors", QJsonArray{QJsonObject{{"hex", "#aa00FF"}, {"role", "primary"}},
                                              QJsonObject{{"hex", "#111111"}, {"role", "text"}}}},
                       {"suggestedTags", QJsonArray{}},
                       {"rawAnalysis", ""}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        tokens.insert(it.key(), it.value());
    return QJsonDocument(tokens).toJson(QJsonDocument::Compact);
}

Sample baseSample()
{
    Sample s;
    s.id = QUuid(sampleId);
    s.name = QStringLiteral("Card");
    s.categoryName = QStringLiteral("Cards");
    s.createdAt = QDateTime(QDate(2025, 3, 1), QTime(12, 34, 56, 250), Qt::UTC);
    s.updatedAt = QDateTime(QDate(2025, 3, 2), QTime(8, 0), Qt::UTC);
    return s;
}

bool hasNull(const QJsonObject &object)
{
    for (const QJsonValue &v : object)
        if (v.isNull())
            return true;
    return false;
}

} // namespace

class TestSyncRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleRowDecoding_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("decodes");

        QTest::newRow("flags missing") << QJsonObject{} << QStringList{} << true;
        QTest::newRow("flags null") << QJsonObject{{"is_favorite", QJsonValue::Null}, {"is_archived", QJsonValue::Null},
                                                   {"is_public", QJsonValue::Null}}
                                    << QStringList{} << true;
        QTest::newRow("lower-case ids") << QJsonObject{{"id", sampleId.toLower()}, {"user_id", userId.toLower()}}
                                        << QStringList{} << true;
        QTest::newRow("no name") << QJsonObject{} << QStringList{"name"} << false;
        QTest::newRow("null category") << QJsonObject{{"category_name", QJsonValue::Null}} << QStringList{} << false;
        QTest::newRow("is_public as text") << QJsonObject{{"is_public", "true"}} << QStringList{} << false;
        QTest::newRow("date without zone is not a date")
            << QJsonObject{{"created_at", "yesterday"}} << QStringList{} << false;
        QTest::newRow("unknown columns ignored") << QJsonObject{{"extra", 1}} << QStringList{} << true;
    }

    void sampleRowDecoding()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, removed);
        QFETCH(bool, decodes);
        QJsonObject json = minimalSampleRow();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            json.insert(it.key(), it.value());
        for (const QString &key : removed)
            json.remove(key);
        const auto row = RemoteSampleRow::decode(json);
        QCOMPARE(row.has_value(), decodes);
        if (decodes) {
            QCOMPARE(row->id, QUuid(sampleId));
            QVERIFY(!row->isFavorite && !row->isArchived && !row->isPublic);
        }
    }

    void fetchedTags_data()
    {
        QTest::addColumn<QJsonValue>("tagsRaw");
        QTest::addColumn<QVariant>("expected"); // QString, or invalid for none

        QTest::newRow("two commas in a row") << QJsonValue("alpha,,beta") << QVariant("alpha, beta");
        QTest::newRow("spaces and tabs trimmed") << QJsonValue(" alpha \t,\tbeta ") << QVariant("alpha, beta");
        QTest::newRow("blank piece stays empty") << QJsonValue("alpha,  ,beta") << QVariant("alpha, , beta");
        QTest::newRow("line breaks kept") << QJsonValue("alpha\n,beta") << QVariant("alpha\n, beta");
        QTest::newRow("lone comma") << QJsonValue(",") << QVariant();
        QTest::newRow("empty text") << QJsonValue("") << QVariant();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QVariant();
    }

    void fetchedTags()
    {
        QFETCH(QJsonValue, tagsRaw);
        QFETCH(QVariant, expected);
        QJsonObject json = minimalSampleRow();
        if (!tagsRaw.isUndefined())
            json.insert("tags_raw", tagsRaw);
        const Sample sample = RemoteSampleRow::decode(json)->toSample();
        QCOMPARE(sample.tagsRaw.has_value(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(*sample.tagsRaw, expected.toString());
    }

    void fetchedSampleTakesTokensDefaultsAndNormalisedCategory()
    {
        ManualClock clock;
        QJsonObject json = minimalSampleRow();
        json.insert("category_name", "buttons");
        json.insert("tokens_data", QJsonDocument::fromJson(tokensJson({{"suggestedPlatform", "iOS"},
                                                                        {"platformConfidence", 0.75}}))
                                       .object());
        const Sample sample = RemoteSampleRow::decode(json)->toSample(&clock);
        QCOMPARE(sample.platform, QString("iOS"));
        QCOMPARE(sample.platformConfidence, 0.75);
        QCOMPARE(sample.categoryName, SampleCategory::normalizedName(QString("buttons")));
        QCOMPARE(sample.createdAt, clock.now());
        QCOMPARE(sample.updatedAt, clock.now());
        QCOMPARE(sample.tokens().colors.size(), 2);

        json.insert("platform", "web");
        QCOMPARE(RemoteSampleRow::decode(json)->toSample(&clock).platform, QString("web"));
    }

    void undecodableTokensBecomeTheEmptyTokens()
    {
        QJsonObject json = minimalSampleRow();
        json.insert("tokens_data", QJsonObject{{"colors", "not a list"}});
        const auto row = RemoteSampleRow::decode(json);
        QVERIFY(row.has_value());
        const Sample sample = row->toSample();
        QCOMPARE(sample.tokensData, *DesignTokens::empty().toJson());
        QVERIFY(sample.tokensData != *row->tokensData);
    }

    // A sync run reads rows straight into samples; that must give what reading the row and
    // converting it gives, errors included.
    void fetchedSampleReadsLikeTheRow_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QJsonValue>("tokens"); // Undefined: no column

        const QJsonObject tokens = QJsonDocument::fromJson(tokensJson({{"fontSize", 14}, {"padding", 16.5},
                                                                        {"suggestedPlatform", "iOS"},
                                                                        {"typography", QJsonObject{{"scale", QJsonArray{12, 14.5}}}},
                                                                        {"unknown", "dropped"}}))
                                       .object();
        const QJsonObject dated{{"created_at", "2025-01-01T10:00:00.123Z"}, {"updated_at", "2025-01-02T10:00:00+02:00"},
                                {"note", "Nice"}, {"tags_raw", "a,,b"}, {"is_favorite", true}, {"platform", QJsonValue::Null}};
        QTest::newRow("inline object") << dated << QJsonValue(tokens);
        QTest::newRow("JSON text") << dated << QJsonValue(QString::fromUtf8(tokensJson()));
        QTest::newRow("base64 of JSON text") << QJsonObject{} << QJsonValue(QString::fromLatin1(tokensJson().toBase64()));
        QTest::newRow("text that is no JSON") << QJsonObject{} << QJsonValue("not json");
        QTest::newRow("object with a wrong type") << QJsonObject{} << QJsonValue(QJsonObject{{"colors", "not a list"}});
        QTest::newRow("array") << QJsonObject{} << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("null") << QJsonObject{} << QJsonValue(QJsonValue::Null);
        QTest::newRow("missing") << QJsonObject{} << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("bad column before good tokens") << QJsonObject{{"is_public", "true"}} << QJsonValue(tokens);
        QTest::newRow("missing name") << QJsonObject{{"name", QJsonValue::Null}} << QJsonValue(tokens);
    }

    void fetchedSampleReadsLikeTheRow()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QJsonValue, tokens);
        QJsonObject json = minimalSampleRow();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            json.insert(it.key(), it.value());
        if (!tokens.isUndefined())
            json.insert("tokens_data", tokens);
        const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

        const auto row = RemoteSampleRow::decode(json);
        const auto sample = RemoteSampleRow::decodeSample(json, now);
        QCOMPARE(sample.has_value(), row.has_value());
        if (!row) {
            QCOMPARE(sample.error(), row.error());
            return;
        }
        const Sample expected = row->toSample(now);
        QCOMPARE(QString::fromUtf8(sample->tokensData), QString::fromUtf8(expected.tokensData));
        QVERIFY(*sample == expected);
    }

    void notAnObjectIsNoSample()
    {
        const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(RemoteSampleRow::decodeSample(QJsonArray{}, now).error(), DecodingError::notAnObject);
    }

    void uploadRowFromSample()
    {
        Sample s = baseSample();
        s.tokensData = tokensJson();
        s.projectID = QUuid(userId);
        s.screenshotPath = QStringLiteral("old/path.png");
        const QJsonObject json = *RemoteSampleRow(s, QUuid(userId), QStringLiteral("new/path.png")).encode();
        const QJsonObject expected{
            {"id", sampleId}, {"user_id", userId}, {"name", "Card"}, {"category_name", "Cards"},
            {"tokens_data", QJsonDocument::fromJson(tokensJson()).object()}, {"project_id", userId},
            {"is_favorite", false}, {"is_archived", false}, {"is_public", false},
            {"screenshot_path", "new/path.png"}, {"created_at", "2025-03-01T12:34:56.250Z"},
            {"updated_at", "2025-03-02T08:00:00.000Z"}, {"color_hexes", QJsonArray{"#aa00FF", "#111111"}}};
        VORLA_COMPARE_JSON(json, expected);

        const QJsonObject ownPath = *RemoteSampleRow(s, QUuid(userId)).encode();
        QCOMPARE(ownPath.value("screenshot_path").toString(), "old/path.png");
    }

    void uploadRowLeavesOutWhatItCannotSend_data()
    {
        QTest::addColumn<QByteArray>("tokensData");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("not JSON") << QByteArray("{nope");
        QTest::newRow("empty") << QByteArray();
    }

    void uploadRowLeavesOutWhatItCannotSend()
    {
        QFETCH(QByteArray, tokensData);
        Sample s = baseSample();
        s.tokensData = tokensData;
        const auto json = RemoteSampleRow(s, QUuid(userId)).encode();
        QVERIFY(json.has_value());
        QVERIFY(!json->contains("tokens_data"));
        QVERIFY(!json->contains("color_hexes"));
        for (const char *key : {"platform", "platform_confidence", "note", "tags_raw", "project_id", "screenshot_path"})
            QVERIFY2(!json->contains(key), key);
        QVERIFY(!hasNull(*json));
    }

    void tokensBooleansStayBooleans()
    {
        Sample s = baseSample();
        s.tokensData = tokensJson({{"analysisDeferred", true}});
        const QJsonObject json = *RemoteSampleRow(s, QUuid(userId)).encode();
        QVERIFY(json.value("tokens_data").toObject().value("analysisDeferred").isBool());
    }

    void profileRows()
    {
        VorlaProfile p;
        p.id = QUuid(sampleId);
        p.profileText = QStringLiteral("Calm");
        p.generatedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
        p.updatedAt = QDateTime(QDate(2025, 1, 2), QTime(9, 0), Qt::UTC);
        p.sampleCountAtGeneration = 12;
        p.version = 7;
        p.antiPreferences = QStringLiteral("no gradients");
        p.changelogJSON = QStringLiteral("[]");
        for (const std::optional<QString> &scoped : {std::optional<QString>(), std::optional<QString>("{bad"),
                                                     std::optional<QString>("{}")}) {
            p.scopedProfilesJSON = scoped;
            const QJsonObject json = *VorlaProfileRow(p, QUuid(userId)).encode();
            VORLA_COMPARE_JSON(json, (QJsonObject{{"id", sampleId}, {"user_id", userId}, {"profile_text", "Calm"},
                                                  {"generated_at", "2025-01-01T09:00:00.000Z"},
                                                  {"sample_count_at_generation", 12}, {"is_stale", false},
                                                  {"created_at", "2025-01-01T09:00:00.000Z"},
                                                  {"updated_at", "2025-01-02T09:00:00.000Z"}}));
        }
        p.setScopedProfiles({{"Cards", "rounded"}});
        QJsonObject json = *VorlaProfileRow(p, QUuid(userId)).encode();
        VORLA_COMPARE_JSON(json.value("scoped_profiles_json"), (QJsonObject{{"Cards", "rounded"}}));

        ManualClock clock;
        json.remove("generated_at");
        json.remove("updated_at");
        const VorlaProfile fetched = VorlaProfileRow::decode(json)->toProfile(&clock);
        QCOMPARE(fetched.version, 0);
        QVERIFY(!fetched.changelogJSON && !fetched.antiPreferences && !fetched.lastFeedbackDismissedAt);
        QCOMPARE(fetched.generatedAt, clock.now());
        QCOMPARE(fetched.updatedAt, clock.now());
        QCOMPARE(fetched.sampleCountAtGeneration, 12);
        QCOMPARE(fetched.scopedProfiles(), (QMap<QString, QString>{{"Cards", "rounded"}}));

        const VorlaProfile bare = VorlaProfileRow::decode(QJsonObject{{"id", sampleId}, {"user_id", userId}})->toProfile(&clock);
        QCOMPARE(bare.profileText, QString());
        QVERIFY(!bare.isStale);
        QVERIFY(!bare.scopedProfilesJSON);
        QVERIFY(!VorlaProfileRow::decode(QJsonObject{{"id", sampleId}, {"user_id", userId}, {"is_stale", 1}}));
    }

    void projectRows()
    {
        Project p;
        p.id = QUuid(sampleId);
        p.name = QStringLiteral("Shop");
        p.icon = QStringLiteral("cart");
        p.customCategoriesData = QByteArray("[{\"x\":1}]");
        p.createdAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
        p.updatedAt = p.createdAt;
        const QJsonObject json = *ProjectRow(p, QUuid(userId)).encode();
        VORLA_COMPARE_JSON(json, (QJsonObject{{"id", sampleId}, {"user_id", userId}, {"name", "Shop"}, {"icon", "cart"},
                                              {"custom_categories_data", QString::fromLatin1(p.customCategoriesData.toBase64())},
                                              {"created_at", "2025-01-01T09:00:00.000Z"},
                                              {"updated_at", "2025-01-01T09:00:00.000Z"}}));
        QCOMPARE(ProjectRow::decode(json)->toProject(), p);

        ManualClock clock;
        const Project bare = ProjectRow::decode(QJsonObject{{"id", sampleId}, {"user_id", userId}, {"name", "Shop"}})
                                 ->toProject(&clock);
        QCOMPARE(bare.icon, "folder");
        QCOMPARE(bare.customCategoriesData, QByteArray("[]"));
        QCOMPARE(bare.createdAt, clock.now());
        QVERIFY(!ProjectRow::decode(QJsonObject{{"id", sampleId}, {"user_id", userId}, {"name", "Shop"},
                                                {"custom_categories_data", "%%%"}}));
    }
};

QTEST_GUILESS_MAIN(TestSyncRows)
#include "tst_syncrows.moc"
