#include "SkillFixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SkillFixtures;

namespace {

const QDateTime now(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::UTC); // 16:09:26 in Berlin

const QByteArray codexManifest = "interface:\n"
                                 "  display_name: \"Design Vorla\"\n"
                                 "  short_description: \"Your personal design vorla profile\"\n"
                                 "  default_prompt: \"Use $vorla-design-library to guide design decisions based "
                                 "on my saved visual preferences.\"\n"
                                 "\n"
                                 "policy:\n"
                                 "  allow_implicit_invocation: true\n";

const QByteArray userAntiSlop = "---\nname: my-own-guardrails\n---\nMine.\n";

} // namespace

class TestSkillFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + "/skills/vorla"; }
    QString samples() const { return folder() + "/samples"; }

private Q_SLOTS:
    void initTestCase() { pinLocaleAndTimeZone(); }

    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // Exports leave one copy of what the document was before, never a pile of them; the
    // user's own copies beside it stay.
    void backupsKeepOnlyTheNewest_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("expected");
        const QStringList trimmed{"SKILL.md", "SKILL.md.bak-20250107-000000", "SKILL.md.bak-mine"};
        QTest::newRow("changed: a backup of it, the older ones gone")
            << QByteArray("---\nupdated_at: 2025-01-07T00:00:00Z\nsample_count: 1\n") << "---\nupdated_at: 2026-03-14T15:09:26Z\nsample_count: 2\n"
            << QStringList{"SKILL.md", "SKILL.md.bak-20260314-160926", "SKILL.md.bak-mine"};
        QTest::newRow("only the export time differs: no backup")
            << QByteArray("---\nupdated_at: 2025-01-07T00:00:00Z\nsample_count: 1\n") << "---\nupdated_at: 2026-03-14T15:09:26Z\nsample_count: 1\n"
            << trimmed;
        QTest::newRow("the same document: no backup")
            << QByteArray("# doc\n") << "# doc\n" << trimmed;
    }
    void backupsKeepOnlyTheNewest()
    {
        QFETCH(QByteArray, current);
        QFETCH(QString, next);
        const QStringList old{"SKILL.md.bak-20250101-000000", "SKILL.md.bak-20250102-000000",
                              "SKILL.md.bak-20250103-000000", "SKILL.md.bak-20250104-000000",
                              "SKILL.md.bak-20250105-000000", "SKILL.md.bak-20250106-000000",
                              "SKILL.md.bak-20250107-000000"};
        for (const QString &name : old)
            writeFile(folder() + "/" + name, "old");
        writeFile(folder() + "/SKILL.md.bak-mine", "the user's own copy");
        writeFile(folder() + "/SKILL.md", current);

        SkillsExporter::backupSkillFile(folder(), "SKILL.md", next, now);

        QTEST(entries(folder()), "expected");
        if (QFile::exists(folder() + "/SKILL.md.bak-20260314-160926"))
            QCOMPARE(readAll(folder() + "/SKILL.md.bak-20260314-160926"), current);
        QCOMPARE(readAll(folder() + "/SKILL.md.bak-mine"), "the user's own copy");
    }

    void noBackupWithoutADocument()
    {
        QDir().mkpath(folder());
        SkillsExporter::backupSkillFile(folder(), "SKILL.md", "# doc\n", now);
        QCOMPARE(entries(folder()), QStringList());
    }

    void imagesAreWrittenAndStaleOnesRemoved()
    {
        writeFile(samples() + "/gone.png", "stale");
        writeFile(samples() + "/notes.txt", "keep me");
        writeFile(samples() + "/kept-old.png", "older image");
        writeFile(samples() + "/UPPER.PNG", "not .png");
        const Sample a = sample(1, "Hero Card", "Cards", utc(2026, 1, 1));
        const Sample b = sample(2, "Before/After", "Cards", utc(2026, 1, 1));
        const Sample emptyImage = sample(3, "Kept Old", "Cards", utc(2026, 1, 1));
        const Sample noImage = sample(4, "Nothing", "Cards", utc(2026, 1, 1));
        const SkillImages images{{a.id, pngBytes('a')}, {b.id, pngBytes('b')}, {emptyImage.id, QByteArray()}};

        SkillsExporter::writeSkillFiles(folder(), "SKILL.md", "# doc\n", {a, b, emptyImage, noImage},
                                        VorlaExportConfig(), images);

        QCOMPARE(readAll(folder() + "/SKILL.md"), "# doc\n");
        QCOMPARE(entries(samples()), (QStringList{"UPPER.PNG", "before-after.png", "hero-card.png", "kept-old.png", "notes.txt"}));
        QCOMPARE(readAll(samples() + "/hero-card.png"), pngBytes('a'));
        QCOMPARE(readAll(samples() + "/before-after.png"), pngBytes('b'));
        QCOMPARE(readAll(samples() + "/kept-old.png"), "older image");
    }

    void imagesOffLeaveTheImagesFolderAlone()
    {
        writeFile(samples() + "/gone.png", "stale");
        VorlaExportConfig config;
        config.includeSampleImages = false;
        const Sample a = sample(1, "Hero", "Cards", utc(2026, 1, 1));
        SkillsExporter::writeSkillFiles(folder(), "SKILL.md", "doc", {a}, config, {{a.id, pngBytes()}});
        QCOMPARE(entries(samples()), QStringList{"gone.png"});
        QCOMPARE(readAll(folder() + "/SKILL.md"), "doc");
    }

    // An image that cannot be written is reported; the others are written and the clean-up runs.
    void oneFailedImageSkipsNothingElse()
    {
        QDir().mkpath(samples() + "/blocked.png"); // a folder where the image should go
        writeFile(samples() + "/gone.png", "stale");
        const Sample blocked = sample(1, "Blocked", "Cards", utc(2026, 1, 1));
        const Sample after = sample(2, "After", "Cards", utc(2026, 1, 1));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Skills export failed: .*/samples/blocked.png: "));
        SkillsExporter::writeSkillFiles(folder(), "SKILL.md", "doc", {blocked, after}, VorlaExportConfig(),
                                        {{blocked.id, pngBytes()}, {after.id, pngBytes('z')}});
        QCOMPARE(readAll(samples() + "/after.png"), pngBytes('z'));
        QVERIFY(!QFile::exists(samples() + "/gone.png"));
    }

    void aFolderThatCannotBeMadeStopsTheTarget()
    {
        writeFile(m_dir.path() + "/skills/vorla", "a file where the folder should be");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Skills export failed: .*/skills/vorla/samples: "));
        const Sample a = sample(1, "Hero", "Cards", utc(2026, 1, 1));
        SkillsExporter::writeSkillFiles(folder(), "SKILL.md", "doc", {a}, VorlaExportConfig(), {{a.id, pngBytes()}});
        QCOMPARE(readAll(m_dir.path() + "/skills/vorla"), "a file where the folder should be");
    }

    void codexManifestBytes()
    {
        SkillsExporter::writeCodexManifest(folder());
        QCOMPARE(readAll(folder() + "/agents/openai.yaml"), codexManifest);
    }

    void antiSlopDocument()
    {
        const QString document = SkillsExporter::antiSlopSkillDocument();
        const QStringList lines = document.split(u'\n');
        QCOMPARE(lines.size(), 11 + 47);
        QCOMPARE(lines.mid(0, 11), (QStringList{
                                       "---",
                                       "name: antislop-design-guardrails",
                                       "description: >",
                                       "  Guardrails that nudge AI tools away from statistically overused design patterns.",
                                       "  These are not hard rules. They are reminders to make intentional choices instead of",
                                       "  falling back on AI defaults. If the user's vorla profile or project design system",
                                       "  calls for any of these patterns, respect that over these guardrails.",
                                       "metadata:",
                                       "  short-description: Anti-slop design guardrails for AI coding tools",
                                       "---",
                                       "",
                                   }));
        QCOMPARE(lines.filter(QRegularExpression("^### ")),
                 (QStringList{"### Color", "### Typography", "### Layout", "### Animation", "### Components",
                              "### Spacing", "### Craft Signals"}));
        QVERIFY(!document.endsWith(u'\n'));
        QVERIFY(SkillsExporter::isAntiSlopSkillDocument(document.toUtf8()));
    }

    void antiSlopOwnership_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ours");
        QTest::newRow("ours") << SkillsExporter::antiSlopSkillDocument().toUtf8() << true;
        QTest::newRow("quoted name") << QByteArray("---\r\nname: \"antislop-design-guardrails\"\r\n---\r\n") << true;
        QTest::newRow("another skill") << userAntiSlop << false;
        QTest::newRow("name after the front matter") << QByteArray("---\n---\nname: antislop-design-guardrails\n") << false;
        QTest::newRow("no front matter") << QByteArray("name: antislop-design-guardrails\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void antiSlopOwnership()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ours);
        QCOMPARE(SkillsExporter::isAntiSlopSkillDocument(text), ours);
    }

    // Written beside every enabled tool's folder, then removed with its folder when nothing
    // else is in it; a user's own anti-slop file is never replaced or removed.
    void antiSlopWriteRemoveCycle()
    {
        const SkillsExporter exporter(ExportEnvironment().environment());
        const QString home = QDir::homePath();
        const QString codex = home + "/.agents/skills/antislop";
        const QString claude = home + "/.claude/skills/antislop";
        const QString cursor = home + "/.cursor/skills/antislop";
        for (const QString &f : {codex, claude, cursor})
            QDir(f).removeRecursively();
        writeFile(cursor + "/SKILL.md", userAntiSlop);
        writeFile(claude + "/extra.md", "another file");

        VorlaExportConfig config;
        config.includeAntiSlop = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Anti-slop skill export failed: .*/\\.cursor/skills/antislop/SKILL\\.md is not the anti-slop skill"));
        exporter.writeAntiSlopSkill(config);
        const QByteArray document = SkillsExporter::antiSlopSkillDocument().toUtf8();
        QCOMPARE(readAll(codex + "/SKILL.md"), document);
        QCOMPARE(readAll(claude + "/SKILL.md"), document);
        QCOMPARE(readAll(cursor + "/SKILL.md"), userAntiSlop);

        config.includeAntiSlop = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Anti-slop skill export failed: .*/\\.cursor/skills/antislop/SKILL\\.md is not"));
        exporter.removeAntiSlopSkill(config);
        QVERIFY(!QFileInfo::exists(codex));
        QCOMPARE(entries(claude), QStringList{"extra.md"});
        QCOMPARE(readAll(cursor + "/SKILL.md"), userAntiSlop);

        // Only the folders of enabled tools are touched.
        config.exportToCursor = false;
        config.exportToClaude = false;
        config.includeAntiSlop = true;
        exporter.writeAntiSlopSkill(config);
        QVERIFY(QFileInfo::exists(codex + "/SKILL.md"));
        QVERIFY(!QFileInfo::exists(claude + "/SKILL.md"));
    }

    void antiSlopFolderThatCannotBeMadeDoesNotStopTheOthers()
    {
        const SkillsExporter exporter(ExportEnvironment().environment());
        const QString home = QDir::homePath();
        QDir(home + "/.agents").removeRecursively();
        QDir(home + "/.claude").removeRecursively();
        writeFile(home + "/.agents/skills/antislop", "a file in the way");
        VorlaExportConfig config;
        config.includeAntiSlop = true;
        config.exportToCursor = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Anti-slop skill export failed: .*/\\.agents/skills/antislop: "));
        exporter.writeAntiSlopSkill(config);
        QVERIFY(QFileInfo::exists(home + "/.claude/skills/antislop/SKILL.md"));
        QDir(home + "/.agents").removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestSkillFiles)
#include "tst_skillfiles.moc"
