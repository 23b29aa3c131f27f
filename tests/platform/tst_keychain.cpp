#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "SecretServiceKeyStore.h"
#include "AwaitTask.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

namespace {

QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveAddsThenReplacesOneItem()
    {
        auto memory = std::make_shared<InMemoryKeyStore>();
        const KeychainStore store(memory);

        QVERIFY(await(store.save("first", "openai_api_key", true)));
        QVERIFY(await(store.save("second", "openai_api_key", false)));
        QCOMPARE(memory->items().size(), 1);
        QCOMPARE(await(store.load("openai_api_key")), std::optional<QByteArray>("second"));

        const KeyStoreReadResult read = await(store.loadWithStatus("openai_api_key"));
        QCOMPARE(read.status, KeychainStatus::Success);
        QCOMPARE(read.data, std::optional<QByteArray>("second"));

        QVERIFY(await(store.remove("openai_api_key")));
        QVERIFY(memory->items().isEmpty());
    }

    void missingItem()
    {
        const KeychainStore store(std::make_shared<InMemoryKeyStore>());
        QCOMPARE(await(store.load("nothing")), std::nullopt);
        const KeyStoreReadResult read = await(store.loadWithStatus("nothing"));
        QCOMPARE(read.status, -25300);
        QCOMPARE(read.data, std::nullopt);
        QVERIFY(await(store.remove("nothing"))); // a missing item counts as gone
    }

    void failuresAreReportedNotHidden_data()
    {
        QTest::addColumn<qint32>("status");
        QTest::newRow("store not running") << KeychainStatus::NotAvailable;
        QTest::newRow("access denied") << KeychainStatus::AuthFailed;
        QTest::newRow("other") << KeychainStatus::InternalComponent;
    }
    void failuresAreReportedNotHidden()
    {
        QFETCH(qint32, status);
        auto memory = std::make_shared<InMemoryKeyStore>();
        const KeychainStore store(memory);
        QVERIFY(await(store.save("token", "skill_beacon_token.abc", false)));
        memory->setFailure(status);

        QVERIFY(!await(store.save("new", "skill_beacon_token.abc", false)));
        QCOMPARE(await(store.load("skill_beacon_token.abc")), std::nullopt);
        const KeyStoreReadResult read = await(store.loadWithStatus("skill_beacon_token.abc"));
        QCOMPARE(read.status, status);
        QCOMPARE(read.data, std::nullopt);
        QVERIFY(!await(store.remove("skill_beacon_token.abc")));

        memory->setFailure(KeychainStatus::Success);
        QCOMPARE(memory->items().value("skill_beacon_token.abc"), QByteArray("token"));
    }

    void withoutInteractionALockedItemIsNeitherShownNorChanged()
    {
        auto memory = std::make_shared<InMemoryKeyStore>();
        const KeychainStore store(memory);
        QVERIFY(await(store.save("old", "skill_beacon_token.abc", true)));
        memory->setNeedsInteraction("skill_beacon_token.abc", true);

        QVERIFY(!await(store.save("new", "skill_beacon_token.abc", false)));
        QCOMPARE(memory->items().value("skill_beacon_token.abc"), QByteArray("old"));
        const KeyStoreReadResult read = await(store.loadWithStatus("skill_beacon_token.abc"));
        QCOMPARE(read.status, KeychainStatus::InteractionNotAllowed);
        QCOMPARE(read.data, std::nullopt);

        // The settings page allows a prompt, and so does a plain load.
        QCOMPARE(await(store.load("skill_beacon_token.abc")), std::optional<QByteArray>("old"));
        QVERIFY(await(store.save("new", "skill_beacon_token.abc", true)));
        QCOMPARE(memory->items().value("skill_beacon_token.abc"), QByteArray("new"));
    }

    void skillBeaconAccountUsesTheLowerCaseUserId()
    {
        QCOMPARE(KeychainStore::skillBeaconTokenAccount("3F2504E0-4F89-11D3-9A0C-0305E82C3301"),
                 QStringLiteral("skill_beacon_token.3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    }

    void openAIKeyIsTrimmedAndAnEmptyKeyRemovesIt()
    {
        auto memory = std::make_shared<InMemoryKeyStore>();
        const KeychainStore store(memory);
        int changes = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openAIKeyChanged, &observer,
                                                     [&](const QVariant &) { ++changes; });

        QCOMPARE(await(store.saveOpenAIKey(" \n sk-test-é\t\n")), KeychainStatus::Success);
        QCOMPARE(memory->items().value("openai_api_key"), QStringLiteral("sk-test-é").toUtf8());
        QCOMPARE(await(store.loadOpenAIKey()), std::optional<QString>(QStringLiteral("sk-test-é")));
        QCOMPARE(changes, 1);

        QCOMPARE(await(store.saveOpenAIKey("  \n")), KeychainStatus::Success);
        QVERIFY(!memory->items().contains("openai_api_key"));
        QCOMPARE(await(store.loadOpenAIKey()), std::nullopt);
        QCOMPARE(changes, 2);

        QVERIFY(await(store.save("sk-\xff\xfe", "openai_api_key", true)));
        QCOMPARE(await(store.loadOpenAIKey()), std::nullopt); // not UTF-8: no key

        // A save that did not happen changed nothing, so nobody is told.
        memory->setFailure(KeychainStatus::AuthFailed);
        QCOMPARE(await(store.saveOpenAIKey("sk-other")), KeychainStatus::AuthFailed);
        QCOMPARE(changes, 2);
        // The store's own status comes back: no key store service is running.
        memory->setFailure(KeychainStatus::NotAvailable);
        QCOMPARE(await(store.saveOpenAIKey("sk-other")), KeychainStatus::NotAvailable);
        QCOMPARE(await(store.saveOpenAIKey("")), KeychainStatus::NotAvailable);
    }

    void sharedStoreCanBeReplaced()
    {
        auto memory = std::make_shared<InMemoryKeyStore>();
        KeychainStore::setSharedKeyStore(memory);
        QVERIFY(await(KeychainStore::shared().save("x", "openai_api_key", true)));
        QCOMPARE(memory->items().value("openai_api_key"), QByteArray("x"));
        KeychainStore::setSharedKeyStore(
            std::make_shared<SecretServiceKeyStore>(QStringLiteral("app.vorla.desktop")));
    }

    // With no Secret Service on the session bus, nothing is stored anywhere: the save fails, the
    // read finds nothing, and no file appears (no plain-text fallback).
    void secretServiceWithoutAServiceStoresNothing()
    {
        const QString home = QDir::homePath();
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (!home.contains("test-home") || !config.contains("test-home"))
            QSKIP("needs the test's own HOME (run through ctest)");
        // Point the session bus at a socket that does not exist, before anything connects.
        const QString noBus = QDir::temp().filePath("vorla-no-bus-%1").arg(QCoreApplication::applicationPid());
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + noBus).toLocal8Bit());
        const QStringList before = filesUnder(home);

        const KeychainStore store(std::make_shared<SecretServiceKeyStore>("app.vorla.desktop.test"));
        QVERIFY(!await(store.save("sk-secret-value", "openai_api_key", true)));
        QCOMPARE(await(store.load("openai_api_key")), std::nullopt);
        const KeyStoreReadResult read = await(store.loadWithStatus("openai_api_key"));
        QCOMPARE(read.status, KeychainStatus::ItemNotFound);
        QCOMPARE(read.data, std::nullopt);
        QVERIFY(!await(store.remove("openai_api_key")));

        QCOMPARE(filesUnder(home), before);
        for (const QString &file : filesUnder(home)) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("sk-secret-value"), qPrintable(file));
        }
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
