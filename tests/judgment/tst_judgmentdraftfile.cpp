// The draft file of each account: its name, its privacy from the first byte, and what is left
// on disk when something is refused.

#include "FilePermissions.h"
#include "JudgmentDraftFile.h"
#include "JudgmentFixtures.h"
#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace JudgmentFixtures;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestJudgmentDraftFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_files.emplace(m_dir.path() + QStringLiteral("/data/Vorla/JudgmentDrafts"));
    }

    void cleanup()
    {
        m_files.reset();
        QDir(m_dir.path() + QStringLiteral("/data")).removeRecursively();
    }

    void livesInTheDataFolder()
    {
        QCOMPARE(JudgmentDraftFile::defaultDirectory(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorla/JudgmentDrafts"));
        QCOMPARE(m_files->filePath(QUuid(QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A"))),
                 m_files->directory() + QStringLiteral("/1a2b3c4d-0000-4000-8000-00000000000a.json"));
        QVERIFY(!QFileInfo::exists(m_dir.path() + QStringLiteral("/data"))); // nothing made before the first save
    }

    void savesPrivatelyAndReadsBack()
    {
        const JudgmentDraft d = finishedDraft();
        QVERIFY(m_files->save(d).has_value());
        const QString path = m_files->filePath(owner);
        QCOMPARE(fileMode(m_dir.path() + QStringLiteral("/data")), 0700);
        QCOMPARE(fileMode(m_dir.path() + QStringLiteral("/data/Vorla")), 0700);
        QCOMPARE(fileMode(m_files->directory()), 0700);
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(QDir(m_files->directory()).entryList(QDir::Files), QStringList{UuidText::lower(owner) + ".json"});
        const QByteArray bytes = contents(path);
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(bytes.contains("\"userID\":\"1A2B3C4D-0000-4000-8000-00000000000A\""));

        const auto loaded = m_files->load(owner);
        QVERIFY(loaded.has_value() && loaded->has_value());
        QVERIFY(**loaded == d);
    }

    void keepsTheModeOfAnExistingFolderAndOneFilePerAccount()
    {
        QVERIFY(QDir().mkpath(m_files->directory()));
        QFile::setPermissions(m_files->directory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                        | QFile::ExeGroup);
        JudgmentDraft first = draft();
        QVERIFY(m_files->save(first).has_value());
        JudgmentDraft second = finishedDraft();
        second.id = id(0xC0); // another judgment of the same account replaces the first
        QVERIFY(m_files->save(second).has_value());
        QCOMPARE(fileMode(m_files->directory()), 0750);
        QCOMPARE(QDir(m_files->directory()).entryList(QDir::Files).size(), 1);
        QCOMPARE((*m_files->load(owner))->id, id(0xC0));

        // A file left world-readable by something else is private again after the next save.
        QFile::setPermissions(m_files->filePath(owner), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QVERIFY(m_files->save(second).has_value());
        QCOMPARE(fileMode(m_files->filePath(owner)), 0600);
    }

    void refusesAnInvalidDraftAndKeepsTheOldFile()
    {
        QVERIFY(m_files->save(draft()).has_value());
        const QByteArray before = contents(m_files->filePath(owner));
        JudgmentDraft broken = finishedDraft();
        broken.step = 5;
        const auto saved = m_files->save(broken);
        QVERIFY(!saved.has_value());
        QVERIFY(saved.error() == JudgmentDraftFileError::invalidDraft);
        QCOMPARE(contents(m_files->filePath(owner)), before);

        JudgmentDraftFile fresh(m_dir.path() + QStringLiteral("/other/JudgmentDrafts"));
        QVERIFY(!fresh.save(broken).has_value());
        QVERIFY(!QFileInfo::exists(m_dir.path() + QStringLiteral("/other"))); // not even the folder
    }

    void unusableFilesStayAsRecoveryFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("not JSON") << QByteArray("{\"id\":");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("nothing") << QByteArray();
    }

    void unusableFilesStayAsRecoveryFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(m_files->directory()));
        write(m_files->filePath(owner), bytes);
        const auto loaded = m_files->load(owner);
        QVERIFY(!loaded.has_value());
        QVERIFY(loaded.error() == JudgmentDraftFileError::unusableFile);
        QVERIFY(QFileInfo::exists(m_files->filePath(owner)));
        QCOMPARE(contents(m_files->filePath(owner)), bytes);
    }

    void anotherAccountsFileFailsOnLoad()
    {
        QVERIFY(m_files->save(finishedDraft()).has_value());
        const QUuid other = id(0xBB);
        QVERIFY(QFile::copy(m_files->filePath(owner), m_files->filePath(other)));
        const auto loaded = m_files->load(other);
        QVERIFY(!loaded.has_value());
        QVERIFY(loaded.error() == JudgmentDraftFileError::unusableFile);
        QVERIFY(QFileInfo::exists(m_files->filePath(other)));
        QVERIFY(m_files->load(owner)->has_value());
    }

    void missingFilesAreNoError()
    {
        const auto loaded = m_files->load(owner);
        QVERIFY(loaded.has_value() && !loaded->has_value());
        QVERIFY(m_files->remove(owner).has_value());
        QVERIFY(m_files->save(draft()).has_value());
        QVERIFY(m_files->remove(owner).has_value());
        QVERIFY(!QFileInfo::exists(m_files->filePath(owner)));
        QVERIFY(QFileInfo(m_files->directory()).isDir());
    }

    void aFileInTheFolderPlaceFailsTheSave()
    {
        QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/data/Vorla")));
        write(m_files->directory(), "not a folder");
        const auto saved = m_files->save(draft());
        QVERIFY(!saved.has_value());
        QVERIFY(saved.error() == JudgmentDraftFileError::folderNotCreated);
        QCOMPARE(contents(m_files->directory()), QByteArray("not a folder"));
    }

private:
    QTemporaryDir m_dir;
    std::optional<JudgmentDraftFile> m_files;
};

QTEST_GUILESS_MAIN(TestJudgmentDraftFile)
#include "tst_judgmentdraftfile.moc"
