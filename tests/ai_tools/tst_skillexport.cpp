#include "SkillBeaconTokenCache.h"
#include "SkillFixtures.h"

#include <QDirIterator>
#include <QTest>

using namespace SkillFixtures;

namespace {

QString home(const QString &relative)
{
    return QDir::homePath() + "/" + relative;
}

const QString codexFolder = QStringLiteral(".agents/skills/vorla");
const QString claudeFolder = QStringLiteral(".claude/skills/vorla");
const QString cursorFolder = QStringLiteral(".cursor/skills/vorla");

void run(const SkillsExporter &exporter, const QList<Sample> &samples, const VorlaExportConfig &config,
         std::optional<QString> token = std::nullopt, std::optional<QByteArray> pending = std::nullopt,
         std::optional<QUuid> pendingId = std::nullopt, CancelToken cancel = {})
{
    QCoro::waitFor(exporter.exportSkills(samples, QStringLiteral("Calm."), {}, config, token, pending, pendingId, cancel));
}

// Every file under the three tools' folders, relative to the home folder.
QStringList writtenFiles()
{
    QStringList files;
    for (const char *root : {".agents", ".claude", ".cursor"}) {
        QDirIterator it(home(root), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(QDir::homePath()).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

} // namespace

class TestSkillExport : public QObject
{
    Q_OBJECT

private:
    QList<Sample> library() const
    {
        Sample a = sample(1, "Hero Card", "Cards", utc(2026, 1, 3));
        Sample b = sample(2, "Settings", "Settings", utc(2026, 1, 2));
        Sample archived = sample(3, "Archived", "Cards", utc(2026, 1, 1));
        archived.isArchived = true;
        return {a, b, archived};
    }

private Q_SLOTS:
    void initTestCase() { pinLocaleAndTimeZone(); }

    void init()
    {
        for (const char *root : {".agents", ".claude", ".cursor"})
            QDir(home(root)).removeRecursively();
        SkillBeaconTokenCache::setCachedSkillBeaconToken(std::nullopt);
    }

    void writesEveryEnabledTool()
    {
        ExportEnvironment env;
        env.images->byUrl.insert(screenshotUrl(1), pngBytes('1'));
        env.images->byUrl.insert(screenshotUrl(2), pngBytes('2'));
        VorlaExportConfig config;
        config.includeAntiSlop = true;
        run(SkillsExporter(env.environment()), library(), config);

        QCOMPARE(env.images->requested, (QStringList{screenshotUrl(1), screenshotUrl(2)}));
        QCOMPARE(writtenFiles(), (QStringList{
                                     ".agents/skills/antislop/SKILL.md",
                                     ".agents/skills/vorla/SKILL.md",
                                     ".agents/skills/vorla/agents/openai.yaml",
                                     ".agents/skills/vorla/samples/hero-card.png",
                                     ".agents/skills/vorla/samples/settings.png",
                                     ".claude/skills/antislop/SKILL.md",
                                     ".claude/skills/vorla/SKILL.md",
                                     ".claude/skills/vorla/samples/hero-card.png",
                                     ".claude/skills/vorla/samples/settings.png",
                                     ".cursor/skills/antislop/SKILL.md",
                                     ".cursor/skills/vorla/SKILL.md",
                                     ".cursor/skills/vorla/samples/hero-card.png",
                                     ".cursor/skills/vorla/samples/settings.png",
                                 }));
        QCOMPARE(readAll(home(cursorFolder + "/samples/settings.png")), pngBytes('2'));
        const QString claudeDoc = QString::fromUtf8(readAll(home(claudeFolder + "/SKILL.md")));
        QVERIFY(claudeDoc.contains("updated_at: 2026-03-14T15:09:26Z\nsample_count: 2\n"));
        QVERIFY(claudeDoc.contains("](file://" + home(claudeFolder) + "/samples/hero-card.png)"));
        QVERIFY(!claudeDoc.contains("Archived"));
        QVERIFY(!claudeDoc.contains("curl"));

        // The next run of the same library leaves no backup; one that changes the document
        // backs it up first, and a later change keeps only the newest backup.
        env.clock.advance(61'000);
        run(SkillsExporter(env.environment()), library(), config);
        QCOMPARE(QDir(home(claudeFolder)).entryList({"SKILL.md.bak-*"}), QStringList());
        QList<Sample> changed = library();
        changed[1].name = QStringLiteral("Settings Panel");
        env.clock.advance(60'000);
        const QByteArray before = readAll(home(claudeFolder + "/SKILL.md"));
        run(SkillsExporter(env.environment()), changed, config);
        QCOMPARE(QDir(home(claudeFolder)).entryList({"SKILL.md.bak-*"}), QStringList{"SKILL.md.bak-20260314-161127"});
        QCOMPARE(readAll(home(claudeFolder + "/SKILL.md.bak-20260314-161127")), before);
        QVERIFY(readAll(home(claudeFolder + "/SKILL.md")) != before);
        changed[1].name = QStringLiteral("Settings Sheet");
        env.clock.advance(60'000);
        run(SkillsExporter(env.environment()), changed, config);
        QCOMPARE(QDir(home(claudeFolder)).entryList({"SKILL.md.bak-*"}), QStringList{"SKILL.md.bak-20260314-161227"});
    }

    void nothingHappens_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("archiveAll");
        QTest::newRow("export off") << false << false;
        QTest::newRow("every sample archived") << true << true;
    }

    void nothingHappens()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, archiveAll);
        writeFile(home(".claude/skills/antislop/SKILL.md"), SkillsExporter::antiSlopSkillDocument().toUtf8());
        ExportEnvironment env;
        VorlaExportConfig config;
        config.enableExport = enabled;
        QList<Sample> samples = library();
        for (Sample &s : samples)
            s.isArchived = archiveAll;
        run(SkillsExporter(env.environment()), samples, config);
        QCOMPARE(writtenFiles(), QStringList{".claude/skills/antislop/SKILL.md"});
        QVERIFY(env.images->requested.isEmpty());
    }

    void onlyCursorIsTouched()
    {
        writeFile(home(claudeFolder + "/SKILL.md"), "old claude");
        writeFile(home(codexFolder + "/SKILL.md"), "old codex");
        ExportEnvironment env;
        VorlaExportConfig config;
        config.exportToCodex = false;
        config.exportToClaude = false;
        config.includeAntiSlop = true;
        config.includeSampleImages = false;
        run(SkillsExporter(env.environment()), library(), config);
        QCOMPARE(writtenFiles(), (QStringList{".agents/skills/vorla/SKILL.md", ".claude/skills/vorla/SKILL.md",
                                              ".cursor/skills/antislop/SKILL.md", ".cursor/skills/vorla/SKILL.md"}));
        QCOMPARE(readAll(home(claudeFolder + "/SKILL.md")), "old claude");
        QVERIFY(env.images->requested.isEmpty());
    }

    void noTargetStillDownloads()
    {
        ExportEnvironment env;
        VorlaExportConfig config;
        config.exportToCodex = config.exportToClaude = config.exportToCursor = false;
        run(SkillsExporter(env.environment()), library(), config);
        QCOMPARE(env.images->requested.size(), 2);
        QCOMPARE(writtenFiles(), QStringList());
    }

    // The just-saved sample takes the bytes handed in; a failed download, a file that is no
    // image and one over 20 MB leave their samples without an image and the others unaffected.
    void imageSources()
    {
        ExportEnvironment env;
        Sample pending = sample(1, "Pending", "Cards", utc(2026, 1, 5));
        pending.screenshotPath.reset();
        Sample html = sample(2, "Html", "Cards", utc(2026, 1, 4));
        Sample huge = sample(3, "Huge", "Cards", utc(2026, 1, 3));
        Sample failing = sample(4, "Failing", "Cards", utc(2026, 1, 2));
        Sample good = sample(5, "Good", "Cards", utc(2026, 1, 1));
        env.images->byUrl.insert(screenshotUrl(2), "<html>not an image</html>");
        env.images->byUrl.insert(screenshotUrl(3), pngBytes() + QByteArray(SkillsExporter::maxImageBytes, 'x'));
        env.images->byUrl.insert(screenshotUrl(5), QByteArray("\xFF\xD8\xFF\xE0 jpeg", 9));
        VorlaExportConfig config;
        config.exportToCodex = config.exportToClaude = false;
        QTest::ignoreMessage(QtInfoMsg, "A screenshot was skipped: it is not an image or larger than 20 MB.");
        QTest::ignoreMessage(QtInfoMsg, "A screenshot was skipped: it is not an image or larger than 20 MB.");
        run(SkillsExporter(env.environment()), {pending, html, huge, failing, good}, config, std::nullopt,
            pngBytes('p'), pending.id);
        QCOMPARE(env.images->requested, (QStringList{screenshotUrl(2), screenshotUrl(3), screenshotUrl(4), screenshotUrl(5)}));
        QCOMPARE(entries(home(cursorFolder + "/samples")), (QStringList{"good.png", "pending.png"}));
        QCOMPARE(readAll(home(cursorFolder + "/samples/pending.png")), pngBytes('p'));
    }

    // A run started for one account never writes with another account's images.
    void userChangeOrCancelStopsTheRun_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("signed out") << false;
        QTest::newRow("cancelled") << true;
    }

    void userChangeOrCancelStopsTheRun()
    {
        QFETCH(bool, cancel);
        ExportEnvironment env;
        const CancelToken token = CancelToken::create();
        env.images->onFetch = [user = env.user, token, cancel] {
            if (cancel)
                token.cancel();
            else
                user->clear();
        };
        VorlaExportConfig config;
        config.includeAntiSlop = true;
        run(SkillsExporter(env.environment()), library(), config, std::nullopt, std::nullopt, std::nullopt, token);
        QCOMPARE(env.images->requested.size(), 1);
        QCOMPARE(writtenFiles(), QStringList());
    }

    void registeredTokenOfTheSignedInUserIsUsed()
    {
        ExportEnvironment env;
        VorlaExportConfig config;
        config.exportToCodex = config.exportToClaude = false;
        config.includeSampleImages = false;
        const QString token = QStringLiteral("vsk_yMnKy8zNzs_Q0dLT1NXW19jZ2tvc3d7f");

        SkillBeaconTokenCache::setCachedSkillBeaconToken(SkillBeaconToken{"someone-else", token});
        run(SkillsExporter(env.environment()), library(), config);
        QVERIFY(!readAll(home(cursorFolder + "/SKILL.md")).contains("curl"));

        SkillBeaconTokenCache::setCachedSkillBeaconToken(SkillBeaconToken{env.user->toUpper(), token});
        run(SkillsExporter(env.environment()), library(), config);
        QVERIFY(readAll(home(cursorFolder + "/SKILL.md")).contains("/api/skill/ping?k=" + token.toUtf8() + "&ctx=unknown"));
    }

    // The exporter that started a run may go away before the run ends.
    void runOutlivesItsExporter()
    {
        ExportEnvironment env;
        env.images->byUrl.insert(screenshotUrl(1), pngBytes());
        VorlaExportConfig config;
        QCoro::Task<> task = [&] {
            const SkillsExporter exporter(env.environment());
            return exporter.exportSkills(library(), std::nullopt, {}, config);
        }();
        QCoro::waitFor(std::move(task));
        QVERIFY(QFile::exists(home(cursorFolder + "/samples/hero-card.png")));
    }
};

QTEST_GUILESS_MAIN(TestSkillExport)
#include "tst_skillexport.moc"
