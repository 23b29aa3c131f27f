#include "FlexibleTags.h"
#include "ReferenceCollectionLink.h"
#include "ReferenceDetail.h"
#include "ReferencePerson.h"
#include "RelatedReference.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QUrl webHost(QStringLiteral("https://vorla.example"));
const QUrl projectURL(QStringLiteral("https://project.example"));
const QUuid designID(QStringLiteral("{0A1B2C3D-4E5F-4000-8000-00000000ABCD}"));

QString text(const std::optional<QUrl> &url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("(none)");
}

std::optional<QString> opt(const char *value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

} // namespace

class TestReferenceRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void entryLinks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("video");
        const QString media = QStringLiteral("https://vorla.example/api/motion/0a1b2c3d-4e5f-4000-8000-00000000abcd/media?kind=");
        QTest::newRow("still") << "u/shot.png" << "(none)"
                               << "https://project.example/storage/v1/object/public/screenshots/u/shot.png" << "(none)";
        QTest::newRow("stored name with # and space")
            << "u/a b#1.png" << "(none)"
            << "https://project.example/storage/v1/object/public/screenshots/u/a%20b%231.png" << "(none)";
        QTest::newRow("clip") << "motion/abc/take.mp4" << "take" << media + "poster" << media + "detail";
        QTest::newRow("clip without dot") << "motion/abc/take" << "take" << media + "poster" << media + "detail";
        QTest::newRow("motion folder alone") << "motion/" << "" << media + "poster" << media + "detail";
        QTest::newRow("empty path") << "" << "(none)" << "(none)" << "(none)";
    }
    void entryLinks()
    {
        QFETCH(QString, path);
        ReferenceEntry entry;
        entry.id = designID;
        entry.screenshotPath = path;
        entry.motionVersion = ReferenceEntry::motionVersionOfPath(path);
        QTEST(entry.motionVersion.value_or(QStringLiteral("(none)")), "version");
        QTEST(text(entry.imageURL(webHost, projectURL)), "image");
        QTEST(text(entry.videoURL(webHost)), "video");
    }

    void relatedDesignOpensAsAnEntry()
    {
        const auto related = RelatedReference::decode(json(
            "{\"id\":\"0a1b2c3d-4e5f-4000-8000-00000000abcd\",\"name\":\"Loop\",\"screenshot_path\":\"motion/x/v2.mp4\","
            "\"author_username\":\"ana\",\"author_display_name\":\"Ana\",\"author_avatar_path\":\"a/1.png\"}"));
        QVERIFY(related.has_value());
        const ReferenceEntry entry = related->entry(QStringLiteral("Similar"));
        QCOMPARE(entry.id, designID);
        QCOMPARE(entry.motionVersion, QStringLiteral("v2"));
        QCOMPARE(entry.authorUsername, QStringLiteral("ana"));
        QCOMPARE(entry.authorAvatarPath, QStringLiteral("a/1.png"));
        QCOMPARE(entry.origin, QStringLiteral("Similar"));
        QVERIFY(!entry.opensAnnotations);
        QVERIFY(!RelatedReference::decode(json("{\"id\":\"0a1b2c3d-4e5f-4000-8000-00000000abcd\"}")).has_value());
    }

    void platformLabel_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("label");
        QTest::newRow("capitals") << "IOS" << "iOS";
        QTest::newRow("web") << "web" << "Website";
        QTest::newRow("mac") << "mac" << "macOS";
        QTest::newRow("ipad") << "iPad" << "iPadOS";
        QTest::newRow("unknown in any case") << "Unknown" << "(none)";
        QTest::newRow("empty") << "" << "(none)";
        QTest::newRow("outside the table") << "linux" << "Linux";
        QTest::newRow("words") << "smart tv" << "Smart Tv";
        QTest::newRow("tvos") << "tvOS" << "Tvos";
        QTest::newRow("analysed desktop app") << "desktop_app" << "Desktop App";
        QTest::newRow("analysed mobile web") << "mobile_web" << "Mobile Web";
        QTest::newRow("analysed iOS app") << "ios_app" << "iOS App";
        QTest::newRow("recorded UI detail") << "detail" << "UI detail";
        QTest::newRow("underscores") << "smart_tv" << "Smart Tv";
    }
    void platformLabel()
    {
        QFETCH(QString, platform);
        ReferenceDetail detail;
        detail.platform = platform;
        QTEST(detail.platformLabel().value_or(QStringLiteral("(none)")), "label");
        detail.platform.reset();
        QVERIFY(!detail.platformLabel());
    }

    void personLinks_data()
    {
        QTest::addColumn<std::optional<QString>>("displayName");
        QTest::addColumn<std::optional<QString>>("username");
        QTest::addColumn<std::optional<QString>>("avatarPath");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("avatar");
        QTest::newRow("display name") << opt("Ana Lima") << opt("ana") << opt("a/1.png") << "Ana Lima"
                                      << "https://vorla.example/ana"
                                      << "https://project.example/storage/v1/object/public/avatars/a/1.png";
        QTest::newRow("empty display name") << opt("") << opt("ana") << opt("") << "ana"
                                            << "https://vorla.example/ana" << "(none)";
        QTest::newRow("nothing") << opt("") << opt(nullptr) << opt(nullptr) << "Vorla member" << "(none)" << "(none)";
        QTest::newRow("empty username") << opt("") << opt("") << opt(nullptr) << "" << "(none)" << "(none)";
        QTest::newRow("encoded") << opt(nullptr) << opt("ana lima?") << opt("a/b#c.png") << "ana lima?"
                                 << "https://vorla.example/ana%20lima%3F"
                                 << "https://project.example/storage/v1/object/public/avatars/a/b%23c.png";
    }
    void personLinks()
    {
        ReferencePerson person;
        QFETCH(std::optional<QString>, displayName);
        QFETCH(std::optional<QString>, username);
        QFETCH(std::optional<QString>, avatarPath);
        person.displayName = displayName;
        person.username = username;
        person.avatarPath = avatarPath;
        QTEST(person.displayLabel(), "label");
        QTEST(text(person.profileURL(webHost)), "profile");
        QTEST(text(person.avatarURL(projectURL)), "avatar");
    }

    void personDecoding()
    {
        const auto full = ReferencePerson::decode(json(
            "{\"id\":\"0A1B2C3D-4E5F-4000-8000-00000000ABCD\",\"username\":\"ana\",\"display_name\":null}"));
        QVERIFY(full.has_value());
        QCOMPARE(full->id, designID);
        QCOMPARE(full->username, QStringLiteral("ana"));
        QVERIFY(!full->displayName);

        const auto first = ReferencePerson::decode(json("{\"username\":\"ana\"}"));
        const auto second = ReferencePerson::decode(json("{\"id\":\"not-an-id\",\"username\":\"ana\"}"));
        QVERIFY(first && second);
        QVERIFY(!first->id.isNull());
        QVERIFY(first->id != second->id); // a fresh id each time

        QVERIFY(!ReferencePerson::decode(json("{\"username\":7}")).has_value());
    }

    void tags_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("comma text, repeats in other case") << "\"a, B,a , b\"" << QStringList{"a", "B"};
        QTest::newRow("json list in text") << "\"[\\\"dark\\\", \\\"neon\\\"]\"" << QStringList{"dark", "neon"};
        QTest::newRow("list") << "[\" dark\\t\", \"Dark\", \"\", \"neon\"]" << QStringList{"dark", "neon"};
        QTest::newRow("empty list") << "[]" << QStringList{};
        QTest::newRow("empty text") << "\"\"" << QStringList{};
        QTest::newRow("commas and spaces") << "\" , ,, \"" << QStringList{};
        QTest::newRow("number") << "7" << QStringList{};
        QTest::newRow("list of numbers") << "[1, 2]" << QStringList{};
        QTest::newRow("line breaks stay") << "\"a\\n, b\"" << QStringList{"a\n", "b"};
        QTest::newRow("json object text falls back to commas") << "\"{\\\"a\\\":1}\"" << QStringList{"{\"a\":1}"};
    }
    void tags()
    {
        QFETCH(QString, value);
        QTEST(FlexibleTags::decode(json(value.toUtf8().constData())), "tags");
    }

    void collectionCover_data()
    {
        QTest::addColumn<std::optional<QString>>("cover");
        QTest::addColumn<QString>("url");
        QTest::newRow("none") << opt(nullptr) << "(none)";
        QTest::newRow("still") << opt("u/c.png") << "https://project.example/storage/v1/object/public/screenshots/u/c.png";
        QTest::newRow("clip keeps its case") << opt("motion/ABC/poster.jpg")
                                             << "https://vorla.example/api/motion/ABC/media?kind=poster";
        QTest::newRow("motion folder alone") << opt("motion/")
                                             << "https://project.example/storage/v1/object/public/screenshots/motion/";
    }
    void collectionCover()
    {
        ReferenceCollectionLink link;
        QFETCH(std::optional<QString>, cover);
        link.coverPath = cover;
        QTEST(text(link.coverURL(webHost, projectURL)), "url");
    }
};

QTEST_GUILESS_MAIN(TestReferenceRecords)
#include "tst_reference_records.moc"
