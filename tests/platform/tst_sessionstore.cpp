#include "BackendClient.h"
#include "BackendConnection.h"
#include "FileAuthLocalStorage.h"
#include "FilePermissions.h"
#include "UserDefaults.h"
#include "WarningGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sys/stat.h>

class TestSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void storesOnePrivateFilePerKey()
    {
        QTemporaryDir root;
        const QString dir = root.filePath("app/Auth");
        FileAuthLocalStorage store(dir);
        QCOMPARE(fileMode(dir), 0700);

        QVERIFY(store.store("supabase.auth.token", "first").has_value());
        QVERIFY(store.store("supabase.auth.token", "second").has_value());
        const QString file = dir + "/supabase.auth.token";
        QVERIFY(QFile::exists(file));
        QCOMPARE(fileMode(file), 0600);
        QCOMPARE(store.retrieve("supabase.auth.token").value(), std::optional<QByteArray>("second"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"supabase.auth.token"});

        QVERIFY(store.store("supabase.auth.token-code-verifier", "v").has_value());
        QVERIFY(QFile::exists(dir + "/supabase.auth.token-code-verifier"));

        QVERIFY(store.remove("supabase.auth.token").has_value());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(store.retrieve("supabase.auth.token").value(), std::nullopt);
        QVERIFY(store.remove("never stored").has_value());
    }

    void filesArePrivateWhateverTheUmask()
    {
        QTemporaryDir root;
        const mode_t old = ::umask(0);
        FileAuthLocalStorage store(root.filePath("Auth"));
        const bool stored = store.store("k", "v").has_value();
        ::umask(old);
        QVERIFY(stored);
        QCOMPARE(fileMode(root.filePath("Auth/k")), 0600);
        QCOMPARE(fileMode(root.filePath("Auth")), 0700);
    }

    void anExistingFolderIsMadePrivateAgain()
    {
        QTemporaryDir root;
        const QString dir = root.filePath("Auth");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QCOMPARE(fileMode(dir), 0755);
        FileAuthLocalStorage store(dir);
        QCOMPARE(fileMode(dir), 0700);
    }

    void keysNeverLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("space") << "my key" << "my%20key";
        QTest::newRow("non-ASCII") << "schlüssel" << "schl%C3%BCssel";
        QTest::newRow("parent path") << "../x" << "..%2Fx";
        QTest::newRow("absolute path") << "/etc/passwd" << "%2Fetc%2Fpasswd";
        QTest::newRow("dot dot") << ".." << "%2E%2E";
        QTest::newRow("dot") << "." << "%2E";
        QTest::newRow("percent") << "%2E%2E" << "%252E%252E";
        QTest::newRow("empty") << "" << "%00";
    }

    void keysNeverLeaveTheFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileName);
        QTemporaryDir root;
        const QString dir = root.filePath("Auth");
        FileAuthLocalStorage store(dir);
        QCOMPARE(FileAuthLocalStorage::fileName(key), fileName);
        QVERIFY(store.store(key, "value").has_value());
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Auth"});
        QCOMPARE(store.retrieve(key).value(), std::optional<QByteArray>("value"));
        QVERIFY(store.remove(key).has_value());
        QVERIFY(QDir(dir).isEmpty(QDir::Files | QDir::Hidden));
    }

    void writeFailuresAreReported()
    {
        QTemporaryDir root;
        const QString dir = root.filePath("Auth");
        FileAuthLocalStorage store(dir);
        QVERIFY(QDir(dir).removeRecursively());
        const auto stored = store.store("supabase.auth.token", "x");
        QVERIFY(!stored.has_value());
        QVERIFY(!stored.error().message.contains("x\""));
    }

    void migrationOnlySetsItsFlagOnce()
    {
        QTemporaryDir root;
        UserDefaults defaults(root.filePath("defaults.ini"));
        QVERIFY(!defaults.boolValue(FileAuthLocalStorage::migrationFlagKey));
        FileAuthLocalStorage::migrateFromKeychainIfNeeded(&defaults);
        QVERIFY(defaults.boolValue(FileAuthLocalStorage::migrationFlagKey));
        QCOMPARE(fileMode(FileAuthLocalStorage::defaultDirectory()), 0700);
        FileAuthLocalStorage::migrateFromKeychainIfNeeded(&defaults);
        QVERIFY(defaults.boolValue(FileAuthLocalStorage::migrationFlagKey));
    }

    void theProcessWideClientIsCreatedOnce()
    {
        qputenv("VORLA_BACKEND_URL", "http://127.0.0.1:9");
        auto ask = [] { return &backendClient(); };
        QFuture<BackendClient *> a = QtConcurrent::run(ask);
        QFuture<BackendClient *> b = QtConcurrent::run(ask);
        BackendClient *first = a.result();
        QCOMPARE(b.result(), first);
        QCOMPARE(&backendClient(), first);
        QCOMPARE(first->thread(), QCoreApplication::instance()->thread());
        QVERIFY(UserDefaults::standard()->boolValue(FileAuthLocalStorage::migrationFlagKey));
        QCOMPARE(first->projectUrl(), QUrl("http://127.0.0.1:9"));
        QCOMPARE(backendProjectURL(), QUrl("http://127.0.0.1:9"));
        QVERIFY(dynamic_cast<FileAuthLocalStorage *>(first->sessionStorage()));
    }
};

QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_sessionstore.moc"
