#include "AlertPresenter.h"
#include "InMemoryKeyStore.h"
#include "KeychainStatus.h"
#include "KeychainStore.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "OpenAIKeyModel.h"
#include "RecordingUrlOpener.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString account = QStringLiteral("openai_api_key");

// Counts the posts of the OpenAI key's change on the default center.
struct KeyChanges
{
    KeyChanges()
    {
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openAIKeyChanged, &context,
                                                     [this](const QVariant &) { ++count; });
    }
    QObject context;
    int count = 0;
};

// A key store whose writes wait until released, as the desktop's secret store may.
class HeldWriteKeyStore final : public QObject, public KeyStore
{
    Q_OBJECT

public:
    QCoro::Task<qint32> write(QString account, QByteArray data, bool) override
    {
        writes.append(data);
        co_await qCoro(this, &HeldWriteKeyStore::released);
        items.insert(account, data);
        co_return KeychainStatus::Success;
    }
    QCoro::Task<KeyStoreReadResult> read(QString, bool) override
    {
        co_return KeyStoreReadResult{KeychainStatus::ItemNotFound, std::nullopt};
    }
    QCoro::Task<qint32> remove(QString account) override
    {
        writes.append(QByteArray());
        co_await qCoro(this, &HeldWriteKeyStore::released);
        items.remove(account);
        co_return KeychainStatus::Success;
    }

    QList<QByteArray> writes;
    QHash<QString, QByteArray> items;

Q_SIGNALS:
    void released();
};

int buttonIndex(const AlertPresenter &alerts, const QString &title)
{
    const QVariantList buttons = alerts.buttonsForView();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).toMap().value(QStringLiteral("title")).toString() == title)
            return i;
    }
    return -1;
}

} // namespace

class TestOpenAIKey : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<InMemoryKeyStore> m_keys;

private Q_SLOTS:
    void init()
    {
        m_keys = std::make_shared<InMemoryKeyStore>();
        KeychainStore::setSharedKeyStore(m_keys);
    }

    // The key is stored trimmed at both ends (spaces, tabs, line breaks), the field shows what
    // was stored, and every successful write is announced once; nothing left removes the key.
    void saveStoresTheTrimmedKey_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no key stored
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored"); // null: no item afterwards
        QTest::newRow("pasted with a line break") << QByteArray() << "  sk-abc\n" << QByteArray("sk-abc");
        QTest::newRow("tabs and line separators") << QByteArray() << "\tsk-a b\u2028" << QByteArray("sk-a b");
        QTest::newRow("replaces the stored key") << QByteArray("sk-old") << "sk-new" << QByteArray("sk-new");
        QTest::newRow("empty removes") << QByteArray("sk-old") << "" << QByteArray();
        QTest::newRow("spaces remove") << QByteArray("sk-old") << " \n " << QByteArray();
        QTest::newRow("nothing to remove") << QByteArray() << "" << QByteArray();
    }

    void saveStoresTheTrimmedKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        if (!before.isNull())
            QCoro::waitFor(m_keys->write(account, before, true));
        OpenAIKeyModel model;
        model.showLoadedKey(QString::fromUtf8(before));
        KeyChanges changes;

        model.setApiKey(typed);
        model.saveAPIKey(model.apiKey());
        QTRY_VERIFY(!model.isSaving());
        QCOMPARE(m_keys->items().value(account), stored);
        QCOMPARE(m_keys->items().contains(account), !stored.isNull());
        QCOMPARE(model.apiKey(), QString::fromUtf8(stored));
        QCOMPARE(model.savedApiKey(), QString::fromUtf8(stored));
        QCOMPARE(model.hasSavedKey(), !stored.isNull());
        QCOMPARE(model.apiKeyError(), QString());
        QCOMPARE(changes.count, 1);
        QVERIFY(!model.saveEnabled());
    }

    // Save is offered only when the trimmed field is not the stored key; Return saves anyway.
    void saveIsEnabledForAnotherKey_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty, no key") << "" << "" << false;
        QTest::newRow("stored key with spaces") << "sk-abc" << "  sk-abc \n" << false;
        QTest::newRow("another key") << "sk-abc" << "sk-abd" << true;
        QTest::newRow("cleared") << "sk-abc" << "" << true;
        QTest::newRow("first key") << "" << "sk-abc" << true;
    }

    void saveIsEnabledForAnotherKey()
    {
        QFETCH(QString, saved);
        QFETCH(QString, field);
        QFETCH(bool, enabled);
        OpenAIKeyModel model;
        model.showLoadedKey(saved);
        model.setApiKey(field);
        QCOMPARE(model.saveEnabled(), enabled);
    }

    // A failing key store leaves the stored key, the field and the saved state as they were,
    // says so, posts nothing, and keeps Save offered; a later success clears the sentence.
    void failingStoreKeepsEverything()
    {
        QCoro::waitFor(m_keys->write(account, "sk-old", true));
        OpenAIKeyModel model;
        model.showLoadedKey(QStringLiteral("sk-old"));
        KeyChanges changes;
        m_keys->setFailure(KeychainStatus::AuthFailed);

        model.setApiKey(QStringLiteral("sk-new"));
        model.saveAPIKey(model.apiKey());
        QTRY_VERIFY(!model.isSaving());
        QCOMPARE(model.apiKeyError(),
                 QStringLiteral("Couldn’t update the keyring. Your previous saved key is unchanged. Please try again."));
        QCOMPARE(model.apiKey(), QStringLiteral("sk-new"));
        QCOMPARE(model.savedApiKey(), QStringLiteral("sk-old"));
        QCOMPARE(m_keys->items().value(account), QByteArray("sk-old"));
        QCOMPARE(changes.count, 0);
        QVERIFY(model.saveEnabled());
        QVERIFY(!model.apiKeyError().contains(QStringLiteral("sk-")));

        model.setApiKey(QStringLiteral("sk-newer")); // typing keeps the sentence
        QVERIFY(!model.apiKeyError().isEmpty());
        m_keys->setFailure(KeychainStatus::Success);
        model.saveAPIKey(model.apiKey());
        QTRY_VERIFY(!model.isSaving());
        QCOMPARE(model.apiKeyError(), QString());
        QCOMPARE(changes.count, 1);
    }

    // Without a keyring service the sentence names what is missing and what to start.
    void missingKeyringSaysWhatToStart()
    {
        OpenAIKeyModel model;
        m_keys->setFailure(KeychainStatus::NotAvailable);
        model.setApiKey(QStringLiteral("sk-new"));
        model.saveAPIKey(model.apiKey());
        QTRY_VERIFY(!model.isSaving());
        QCOMPARE(model.apiKeyError(),
                 QStringLiteral("Couldn’t save the key: no keyring service is running. Vorla keeps your key in the "
                                "desktop’s keyring (the Secret Service); install and start one, such as GNOME Keyring "
                                "(gnome-keyring) or KWallet, then try again. Your previous saved key is unchanged."));
        m_keys->setFailure(KeychainStatus::Success);
    }

    // While a write is under way Save, Return and Remove are ignored, so an older key never
    // lands after a newer one.
    void oneSaveAtATime()
    {
        auto keys = std::make_shared<HeldWriteKeyStore>();
        KeychainStore::setSharedKeyStore(keys);
        AlertPresenter alerts;
        OpenAIKeyModel model;
        model.setAlerts(&alerts);
        model.setApiKey(QStringLiteral("sk-first"));
        model.saveAPIKey(model.apiKey());
        QVERIFY(model.isSaving());
        QVERIFY(!model.saveEnabled());

        model.saveAPIKey(QStringLiteral("sk-second"));
        model.saveAPIKey(QString());
        model.confirmRemoval();
        QVERIFY(!alerts.isPresenting());
        QCOMPARE(keys->writes, QList<QByteArray>{"sk-first"});

        Q_EMIT keys->released();
        QTRY_VERIFY(!model.isSaving());
        QCOMPARE(keys->items.value(account), QByteArray("sk-first"));
        QCOMPARE(model.savedApiKey(), QStringLiteral("sk-first"));
    }

    // The trash button asks first; Cancel changes nothing, Remove removes the key.
    void removalIsConfirmed()
    {
        QCoro::waitFor(m_keys->write(account, "sk-old", true));
        AlertPresenter alerts;
        OpenAIKeyModel model;
        model.setAlerts(&alerts);
        model.showLoadedKey(QStringLiteral("sk-old"));
        KeyChanges changes;

        model.confirmRemoval();
        QVERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), QStringLiteral("Remove API Key?"));
        alerts.answer(buttonIndex(alerts, QStringLiteral("Cancel")));
        QCoreApplication::processEvents();
        QTRY_VERIFY(!alerts.isPresenting());
        QCOMPARE(m_keys->items().value(account), QByteArray("sk-old"));
        QCOMPARE(model.apiKey(), QStringLiteral("sk-old"));

        model.confirmRemoval();
        QVERIFY(alerts.isPresenting());
        alerts.answer(buttonIndex(alerts, QStringLiteral("Remove")));
        QTRY_VERIFY(!model.hasSavedKey());
        QTRY_VERIFY(!model.isSaving());
        QVERIFY(!m_keys->items().contains(account));
        QCOMPARE(model.apiKey(), QString());
        QCOMPARE(changes.count, 1);
    }

    void getAnAPIKeyOpensOpenAI()
    {
        RecordingUrlOpener opener;
        OpenAIKeyModel model;
        model.openAPIKeysPage();
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(QStringLiteral("https://platform.openai.com/api-keys"))});
    }
};

QTEST_GUILESS_MAIN(TestOpenAIKey)
#include "tst_settingsopenaikey.moc"
