// The service's database: start on an empty folder, migrations, the values it stores and
// answers (uuid and time forms), and what a parent row's deletion takes with it.

#include "FilePermissions.h"
#include "JsonWriter.h"
#include "RowRules.h"
#include "SchemaMigrator.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"
#include "Timestamp.h"
#include "UuidValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const HttpHeaders representation{{"Prefer", "return=representation"}};

} // namespace

class TestServiceSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnAnEmptyFolder()
    {
        ServiceFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        QCOMPARE(fixture.url().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(fixture.service->database().schemaVersion(), SchemaMigrator().latestVersion());
        QVERIFY(SchemaMigrator().latestVersion() >= 1);
        QCOMPARE(RowRules::check(fixture.service->database().catalog()), QString());
        const QString data = fixture.options.dataDir;
        QCOMPARE(fileMode(data), 0700);
        QCOMPARE(fileMode(data + QStringLiteral("/jwt-secret")), 0600);
        QCOMPARE(fileMode(data + QStringLiteral("/service.sqlite3")), 0600);
        // Every served table is there, and the accounts' own tables are not served.
        for (const QString &table : RowRules::tables())
            QVERIFY2(fixture.service->database().catalog().table(table), qPrintable(table));
        QCOMPARE(fixture.rest("GET", "auth_users?select=email", nullptr).status, 404);
    }

    void keepsDataAndKeysAcrossRestarts()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const QString key = fixture.anonKey();
        const ServiceFixture::Account ann = fixture.signUp(QStringLiteral("ann@example.com"));
        QCOMPARE(fixture.rest("POST", "samples", &ann,
                              json({{"user_id", ann.id}, {"name", "Board"}, {"category_name", "cards"}}))
                     .status,
                 201);
        fixture.stop();
        QVERIFY(fixture.start());
        QCOMPARE(fixture.anonKey(), key);
        // The access token issued before the restart still works.
        const HttpAnswer rows = fixture.rest("GET", "samples?select=name", &ann);
        QCOMPARE(rows.status, 200);
        QCOMPARE(rows.json().toArray().size(), 1);
    }

    void refusesANewerDatabaseAndASecondService()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        ServiceFixture second(fixture.options);
        QVERIFY(!second.start());
        QVERIFY2(second.error.startsWith(QStringLiteral("another vorla-service is using")), qPrintable(second.error));
        fixture.stop();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bump"));
            db.setDatabaseName(fixture.options.dataDir + QStringLiteral("/service.sqlite3"));
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 999"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bump"));
        QVERIFY(!fixture.start());
        QVERIFY2(fixture.error.contains(QStringLiteral("schema version 999, newer than this service knows")), qPrintable(fixture.error));
    }

    // A database made before slugs were one per person keeps every collection: the later of
    // two with one slug gets its id's start appended.
    void keepsCollectionsThatShareASlug()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const ServiceFixture::Account ann = fixture.signUp(QStringLiteral("ann@example.com"));
        const auto board = [&](const char *id) {
            return fixture.rest("POST", "collections", &ann,
                                json({{"id", id}, {"user_id", ann.id}, {"name", "Board"}, {"slug", "board"}}))
                .status;
        };
        QCOMPARE(board("0b3d7335-b428-4fb1-a55b-1bba2315afe2"), 201);
        QCOMPARE(board("ffffffff-0000-4000-8000-000000000001"), 409);
        // As before one slug per person: without the index, and one version back.
        QSqlQuery drop(fixture.service->database().connection());
        QVERIFY(drop.exec(QStringLiteral("DROP INDEX collections_user_id_slug_key")));
        fixture.clock.advance(250);
        QCOMPARE(board("ffffffff-0000-4000-8000-000000000001"), 201);
        fixture.stop();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(fixture.options.dataDir + QStringLiteral("/service.sqlite3"));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 6")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        QVERIFY2(fixture.start(), qPrintable(fixture.error));
        const QJsonArray rows = fixture.rest("GET", "collections?select=slug&order=slug", &ann).json().toArray();
        QCOMPARE(rows, (QJsonArray{QJsonObject{{"slug", "board"}}, QJsonObject{{"slug", "board-ffffffff"}}}));
    }

    void fillsDefaultsAndAnswersInPostgresForms()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const ServiceFixture::Account ann = fixture.signUp(QStringLiteral("ann@example.com"));
        // The app sends upper-case ids; they are stored and answered lower-case.
        const QString upperId = QStringLiteral("0B3D7335-B428-4FB1-A55B-1BBA2315AFE2");
        const HttpAnswer inserted = fixture.rest(
            "POST", "samples?select=id,user_id,created_at,is_public,tokens_data,color_hexes,platform_confidence", &ann,
            json({{"id", upperId}, {"user_id", ann.id.toUpper()}, {"name", "Board"}, {"category_name", "cards"},
                  {"tokens_data", QJsonObject{{"colors", QJsonArray{"#112233"}}}}, {"color_hexes", QJsonArray{"#112233"}},
                  {"platform_confidence", 0.75}}),
            representation);
        QCOMPARE(inserted.status, 201);
        const QJsonObject row = inserted.json().toArray().first().toObject();
        QCOMPARE(row.value("id").toString(), upperId.toLower());
        QCOMPARE(row.value("user_id").toString(), ann.id);
        QCOMPARE(row.value("created_at").toString(), QStringLiteral("2026-01-01T12:00:00+00:00"));
        QCOMPARE(row.value("is_public"), QJsonValue(false));
        QCOMPARE(row.value("tokens_data").toObject().value("colors").toArray().first().toString(), QStringLiteral("#112233"));
        QCOMPARE(row.value("color_hexes").toArray(), QJsonArray{"#112233"});
        QCOMPARE(row.value("platform_confidence").toDouble(), 0.75);
        // Either case finds the row; a generated id is a lower-case uuid.
        QCOMPARE(fixture.rest("GET", "samples?select=id&id=eq." + upperId.toLatin1(), &ann).json().toArray().size(), 1);
        const HttpAnswer generated = fixture.rest("POST", "projects?select=id", &ann,
                                                  json({{"user_id", ann.id}, {"name", "Site"}}), representation);
        const QString id = generated.json().toArray().first().toObject().value("id").toString();
        QCOMPARE(UuidValue::normalize(id), std::optional<QString>(id));
        // A written time keeps its microseconds and comes back in UTC.
        fixture.clock.advance(250);
        const HttpAnswer updated = fixture.rest("PATCH", "samples?select=updated_at&id=eq." + upperId.toLatin1(), &ann,
                                                json({{"updated_at", "2026-03-01T10:00:00.123456+02:00"}}), representation);
        QCOMPARE(updated.json().toArray().first().toObject().value("updated_at").toString(),
                 QStringLiteral("2026-03-01T08:00:00.123456+00:00"));
    }

    void keepsTheCountsTheAppReads()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const ServiceFixture::Account ann = fixture.signUp(QStringLiteral("ann@example.com"));
        const ServiceFixture::Account bob = fixture.signUp(QStringLiteral("bob@example.com"));
        const QString sample = QStringLiteral("7f000000-0000-4000-8000-000000000001");
        fixture.rest("POST", "samples", &ann,
                     json({{"id", sample}, {"user_id", ann.id}, {"name", "A"}, {"category_name", "cards"}, {"is_public", true}}));
        fixture.rest("POST", "saves", &bob, json({{"user_id", bob.id}, {"sample_id", sample}}));
        fixture.rest("POST", "sample_views", &bob, json({{"viewer_id", bob.id}, {"sample_id", sample}}));
        const HttpAnswer collection = fixture.rest("POST", "collections?select=id", &ann,
                                                   json({{"user_id", ann.id}, {"name", "Mood"}}), representation);
        const QByteArray collectionId = collection.json().toArray().first().toObject().value("id").toString().toLatin1();
        const HttpAnswer items = fixture.rest(
            "POST", "collection_items?columns=%22collection_id%22,%22sample_id%22&select=position", &ann,
            json({{"collection_id", QString::fromLatin1(collectionId)}, {"sample_id", sample}}), representation);
        QCOMPARE(items.json().toArray().first().toObject().value("position"), QJsonValue(0));

        QCOMPARE(fixture.rest("GET", "samples?select=saves_count,views_count", &ann).json(),
                 QJsonValue(QJsonArray{QJsonObject{{"saves_count", 1}, {"views_count", 1}}}));
        QCOMPARE(fixture.rest("GET", "collections?select=item_count&id=eq." + collectionId, &ann).json(),
                 QJsonValue(QJsonArray{QJsonObject{{"item_count", 1}}}));
        fixture.rest("DELETE", "saves?sample_id=eq." + sample.toLatin1(), &bob);
        QCOMPARE(fixture.rest("GET", "samples?select=saves_count", &ann).json(),
                 QJsonValue(QJsonArray{QJsonObject{{"saves_count", 0}}}));
    }

    void deletingAParentTakesWhatOnlyItOwns()
    {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        const ServiceFixture::Account ann = fixture.signUp(QStringLiteral("ann@example.com"));
        const ServiceFixture::Account bob = fixture.signUp(QStringLiteral("bob@example.com"));
        const QString sample = QStringLiteral("7f000000-0000-4000-8000-000000000001");
        const QString collection = QStringLiteral("7f000000-0000-4000-8000-000000000002");
        const QString interview = QStringLiteral("7f000000-0000-4000-8000-000000000003");
        fixture.rest("POST", "samples", &ann,
                     json({{"id", sample}, {"user_id", ann.id}, {"name", "A"}, {"category_name", "cards"}, {"is_public", true}}));
        fixture.rest("POST", "collections", &ann, json({{"id", collection}, {"user_id", ann.id}, {"name", "Mood"}}));
        fixture.rest("POST", "collection_items", &ann, json({{"collection_id", collection}, {"sample_id", sample}}));
        fixture.rest("POST", "design_ratings", &bob, json({{"user_id", bob.id}, {"sample_id", sample}, {"rating", 1}}));
        fixture.rest("POST", "vorla_interviews", &ann,
                     json({{"id", interview}, {"user_id", ann.id}, {"sample_id", sample}, {"client_platform", "macos"}}));
        QCOMPARE(fixture.rest("POST", "vorla_interview_turns", &ann,
                              json({{"interview_id", interview}, {"user_id", ann.id}, {"turn_index", 0}, {"turn_role", "intent"},
                                    {"ai_prompt_text", "What is this screen trying to do?"}, {"user_text", "Sell"}}))
                     .status,
                 201);

        QCOMPARE(fixture.rest("DELETE", "collections?id=eq." + collection.toLatin1(), &ann).status, 204);
        QCOMPARE(fixture.rest("GET", "collection_items?select=id", &ann).json().toArray().size(), 0);
        QCOMPARE(fixture.rest("DELETE", "vorla_interviews?id=eq." + interview.toLatin1(), &ann).status, 204);
        QCOMPARE(fixture.rest("GET", "vorla_interview_turns?select=id", &ann).json().toArray().size(), 0);
        // A rating outlives the design it rated, without it.
        QCOMPARE(fixture.rest("DELETE", "samples?id=eq." + sample.toLatin1(), &ann).status, 204);
        QCOMPARE(fixture.rest("GET", "design_ratings?select=rating,sample_id", &bob).json(),
                 QJsonValue(QJsonArray{QJsonObject{{"rating", 1}, {"sample_id", QJsonValue::Null}}}));
    }

    void readsAndWritesTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused

        QTest::newRow("zulu") << "2024-05-01T09:30:00Z" << "2024-05-01T09:30:00+00:00";
        QTest::newRow("microseconds and offset") << "2024-05-01 11:30:00.000250+02:00" << "2024-05-01T09:30:00.00025+00:00";
        QTest::newRow("no zone is UTC") << "2024-05-01T09:30:00.5" << "2024-05-01T09:30:00.5+00:00";
        QTest::newRow("date only") << "2024-05-01" << "2024-05-01T00:00:00+00:00";
        QTest::newRow("compact offset") << "2024-05-01T09:30:00-0130" << "2024-05-01T11:00:00+00:00";
        QTest::newRow("before 1970") << "1969-12-31T23:59:59.9Z" << "1969-12-31T23:59:59.9+00:00";
        QTest::newRow("every digit") << "1987-11-29T18:47:36.123456Z" << "1987-11-29T18:47:36.123456+00:00";
        QTest::newRow("fraction with inner zeros") << "2024-05-01T09:30:00.100200Z" << "2024-05-01T09:30:00.1002+00:00";
        QTest::newRow("first day") << "0001-01-01T00:00:00Z" << "0001-01-01T00:00:00+00:00";
        QTest::newRow("last moment") << "9999-12-31T23:59:59.999999Z" << "9999-12-31T23:59:59.999999+00:00";
        QTest::newRow("leap day") << "2000-02-29T12:00:00Z" << "2000-02-29T12:00:00+00:00";
        QTest::newRow("leap day of a leap century") << "1600-02-29T00:00:00Z" << "1600-02-29T00:00:00+00:00";
        QTest::newRow("no leap day in a plain century") << "1900-03-01T00:00:00Z" << "1900-03-01T00:00:00+00:00";
        QTest::newRow("last day of February") << "2100-02-28T23:59:59Z" << "2100-02-28T23:59:59+00:00";
        QTest::newRow("last day of a leap year") << "2024-12-31T23:59:59.5Z" << "2024-12-31T23:59:59.5+00:00";
        QTest::newRow("first day of a year") << "2025-01-01T00:00:00Z" << "2025-01-01T00:00:00+00:00";
        QTest::newRow("first day of March") << "2024-03-01T00:00:00Z" << "2024-03-01T00:00:00+00:00";
        QTest::newRow("long before 1970") << "0400-03-01T00:00:01Z" << "0400-03-01T00:00:01+00:00";
        QTest::newRow("not a date") << "yesterday" << "";
        QTest::newRow("no such day") << "2024-02-30" << "";
        QTest::newRow("hour out of range") << "2024-05-01T25:00:00Z" << "";
    }
    void readsAndWritesTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const std::optional<qint64> micros = Timestamp::parse(text);
        QCOMPARE(micros.has_value(), !stored.isEmpty());
        if (micros) {
            QCOMPARE(Timestamp::format(*micros), stored);
            QCOMPARE(Timestamp::formatUtf8(*micros), stored.toUtf8());
        }
    }

    // Numbers go out in the fewest digits that read back as the same double, plainly or with an
    // exponent, whichever is shorter (plainly on a tie); what is not a number goes out as null.
    void writesNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("fraction") << 0.82 << QByteArray("0.82");
        QTest::newRow("negative fraction") << -2.5 << QByteArray("-2.5");
        QTest::newRow("whole") << 100.0 << QByteArray("100");
        QTest::newRow("round power of ten") << 1e5 << QByteArray("1e+05");
        QTest::newRow("six digits") << 123456.0 << QByteArray("123456");
        QTest::newRow("trailing zeros shorter plainly") << 1250000.0 << QByteArray("1250000");
        QTest::newRow("large round") << 1.5e16 << QByteArray("1.5e+16");
        QTest::newRow("large with every digit") << 12345678901234567890.0 << QByteArray("12345678901234567000");
        QTest::newRow("tie is plain") << 0.001 << QByteArray("0.001");
        QTest::newRow("small round") << 0.0001 << QByteArray("1e-04");
        QTest::newRow("small tie is plain") << 0.00012345 << QByteArray("0.00012345");
        QTest::newRow("small") << -1.5e-7 << QByteArray("-1.5e-07");
        QTest::newRow("three exponent digits") << 1e100 << QByteArray("1e+100");
        QTest::newRow("least") << 5e-324 << QByteArray("5e-324");
        QTest::newRow("greatest") << 1.7976931348623157e308 << QByteArray("1.7976931348623157e+308");
        QTest::newRow("a third") << 1.0 / 3 << QByteArray("0.3333333333333333");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
    }
    void writesNumbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, json);
        // The forms are Qt's shortest ones, which answers have always carried.
        if (std::isfinite(value))
            QCOMPARE(QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1(), json);
        JsonWriter out;
        out.beginArray();
        out.number(value);
        out.number(value);
        out.endArray();
        QCOMPARE(out.take(), '[' + json + ',' + json + ']');
    }

    void readsUuids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused

        QTest::newRow("upper") << "0B3D7335-B428-4FB1-A55B-1BBA2315AFE2" << "0b3d7335-b428-4fb1-a55b-1bba2315afe2";
        QTest::newRow("braces") << "{0b3d7335-b428-4fb1-a55b-1bba2315afe2}" << "0b3d7335-b428-4fb1-a55b-1bba2315afe2";
        QTest::newRow("bare hex") << "0b3d7335b4284fb1a55b1bba2315afe2" << "0b3d7335-b428-4fb1-a55b-1bba2315afe2";
        QTest::newRow("misplaced hyphen") << "0b3d7335b-428-4fb1-a55b-1bba2315afe2" << "";
        QTest::newRow("not hex") << "0b3d7335-b428-4fb1-a55b-1bba2315afeg" << "";
        QTest::newRow("short") << "0b3d7335" << "";
    }
    void readsUuids()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(UuidValue::normalize(text).value_or(QString()), stored);
    }
};

QTEST_GUILESS_MAIN(TestServiceSchema)
#include "tst_serviceschema.moc"
