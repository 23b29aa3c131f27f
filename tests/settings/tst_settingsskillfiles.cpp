#include "BackendRoundTrip.h"
#include "../sync/SyncTestFixture.h"
#include "SkillFilesModel.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace SyncTest;

namespace {

QList<RecordedRequest> guardrailWrites(const FakeBackend &fake)
{
    return fake.requestsTo("PATCH", "/rest/v1/profiles");
}

QStringList statuses(const SkillFilesModel &model)
{
    QStringList shown;
    for (const QVariant &tool : model.tools()) {
        const QVariantMap row = tool.toMap();
        shown.append(row.value("name").toString() + (row.value("present").toBool() ? ": present" : ": missing"));
    }
    return shown;
}

} // namespace

class TestSkillFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each tool's skill file is looked for under the home folder when the page is built; any
    // item at the path counts, a folder too.
    void presenceOfTheSkillFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing exported") << QStringList() << QStringList()
                                          << QStringList{"Claude Code: missing", "Codex: missing", "Cursor: missing"};
        QTest::newRow("claude and codex")
            << QStringList{".claude/skills/vorla/SKILL.md", ".agents/skills/vorla/SKILL.md"} << QStringList()
            << QStringList{"Claude Code: present", "Codex: present", "Cursor: missing"};
        QTest::newRow("a folder at the cursor path") << QStringList() << QStringList{".cursor/skills/vorla/SKILL.md"}
                                                     << QStringList{"Claude Code: missing", "Codex: missing", "Cursor: present"};
        QTest::newRow("the folder without its file") << QStringList() << QStringList{".claude/skills/vorla"}
                                                     << QStringList{"Claude Code: missing", "Codex: missing", "Cursor: missing"};
    }

    void presenceOfTheSkillFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, shown);
        QTemporaryDir home;
        UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));
        SkillFilesModel model(&defaults, home.path());
        model.setShown(true);
        QCOMPARE(statuses(model), (QStringList{"Claude Code: missing", "Codex: missing", "Cursor: missing"}));

        for (const QString &file : files) {
            QVERIFY(QDir(home.path()).mkpath(QFileInfo(home.filePath(file)).path()));
            QFile out(home.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        for (const QString &folder : folders)
            QVERIFY(QDir(home.path()).mkpath(folder));
        QCOMPARE(statuses(model), (QStringList{"Claude Code: missing", "Codex: missing", "Cursor: missing"})); // no watching
        model.refreshPresence();
        QCOMPARE(statuses(model), shown);
        const QVariantMap codex = model.tools().at(1).toMap();
        QCOMPARE(codex.value("path").toString(), home.filePath(".agents/skills/vorla/SKILL.md"));
        QCOMPARE(codex.value("maker").toString(), QStringLiteral("OpenAI"));
    }

    // Showing the page sends nothing; changes of the stored guardrail value while it shows
    // reach the account once they settle, and changes while it is hidden stay local.
    void guardrailChangesReachTheAccount()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.method == QLatin1String("PATCH") && r.path == QLatin1String("/rest/v1/profiles"))
                return ScriptedResponse::json(QJsonObject{{"id", userA}});
            return std::nullopt;
        });
        f.defaults.setBool(QStringLiteral("antiSlopEnabled"), false);
        SkillFilesModel model(&f.defaults, f.dir.path());
        model.setCloudSync(f.service.get());

        f.defaults.setBool(QStringLiteral("antiSlopEnabled"), true); // hidden: stays local
        model.setShown(true);
        f.clock.advance(1000);
        ManualClock::flush();
        QVERIFY(guardrailWrites(f.fake).isEmpty());

        for (const bool value : {false, true, false}) {
            f.defaults.setBool(QStringLiteral("antiSlopEnabled"), value);
            f.clock.advance(150);
            ManualClock::flush();
        }
        f.defaults.setBool(QStringLiteral("antiSlopEnabled"), false); // no change: nothing new
        f.clock.advance(500);
        ManualClock::flush();
        QVERIFY(QTest::qWaitFor([&] { return guardrailWrites(f.fake).size() == 1; }, 5000));
        VORLA_COMPARE_JSON(guardrailWrites(f.fake).first().json(), (QJsonObject{{"include_anti_slop", false}}));
        QTRY_VERIFY(!f.defaults.contains(CloudSyncService::pendingAntiSlopKey(QUuid(userA))));

        model.setShown(false);
        f.defaults.setBool(QStringLiteral("antiSlopEnabled"), true);
        f.clock.advance(1000);
        QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
        QCOMPARE(guardrailWrites(f.fake).size(), 1);
    }

    // "Retry cloud preference" sends the value still pending for the account.
    void retrySendsThePendingValue()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.method == QLatin1String("PATCH") && r.path == QLatin1String("/rest/v1/profiles"))
                return ScriptedResponse::json(QJsonObject{{"id", userA}});
            return std::nullopt;
        });
        SkillFilesModel model(&f.defaults, f.dir.path());
        model.setCloudSync(f.service.get());
        model.retryPreferencePush(); // nothing pending
        f.clock.advance(1000);
        ManualClock::flush();
        QVERIFY(guardrailWrites(f.fake).isEmpty());

        f.defaults.setBool(CloudSyncService::pendingAntiSlopKey(QUuid(userA)), true);
        model.retryPreferencePush();
        f.clock.advance(500);
        ManualClock::flush();
        QVERIFY(QTest::qWaitFor([&] { return guardrailWrites(f.fake).size() == 1; }, 5000));
        VORLA_COMPARE_JSON(guardrailWrites(f.fake).first().json(), (QJsonObject{{"include_anti_slop", true}}));
    }
};

QTEST_MAIN(TestSkillFiles)
#include "tst_settingsskillfiles.moc"
