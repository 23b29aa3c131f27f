#include "JudgmentService.h"
#include "LibraryTestFixture.h"

using namespace LibraryTest;

namespace {

const QString profilesPath = QStringLiteral("/rest/v1/profiles");
const QString recordColumns = QStringLiteral("id,user_id");

using Settings = std::expected<JudgmentSettings, JudgmentService::Failure>;

} // namespace

Q_DECLARE_METATYPE(ScriptedResponse)

class TestJudgmentService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheAccountsSwitches()
    {
        Fixture f;
        f.fake.on("GET", profilesPath,
                  ScriptedResponse::json(QJsonObject{{"interviews_enabled", true}, {"interviews_save_archive", QJsonValue::Null},
                                                     {"interviews_mcp_summaries", true}}));
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(got.has_value());
        JudgmentSettings expected;
        expected.interviewsEnabled = true;
        expected.interviewsMcpSummaries = true;
        QCOMPARE(*got, expected);
        const QList<RecordedRequest> reads = f.fake.requestsTo("GET", profilesPath);
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads[0].queryItems(),
                 (Items{{"select", "interviews_enabled,interviews_save_archive,interviews_allow_training,"
                                   "interviews_mcp_summaries,interviews_mcp_transcripts"},
                        {"id", "eq." + userA}}));
        QCOMPARE(reads[0].header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    }

    void failures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("failure"); // index in JudgmentService::Failure
        QTest::newRow("backend error") << ScriptedResponse::error(500, "XX000", "down") << 1;
        QTest::newRow("switch of another type") << ScriptedResponse::json(QJsonObject{{"interviews_enabled", "yes"}}) << 2;
    }

    void failures()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, failure);
        Fixture f;
        f.fake.on("GET", profilesPath, answer);
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(!got.has_value());
        QCOMPARE(int(got.error().index()), failure);
    }

    void signedOutSendsNothing()
    {
        Fixture f(false);
        JudgmentService service(*f.client, recordColumns);
        const Settings got = await(service.fetchSettings());
        QVERIFY(!got.has_value());
        QVERIFY(std::holds_alternative<JudgmentService::SignedOut>(got.error()));
        QVERIFY(f.fake.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJudgmentService)
#include "tst_judgmentservice.moc"
