// The global capture shortcut's presets (storage, the keys grabbed and their labels) and the
// hot-key manager on a desktop that grants no global keys.
#include "HotkeyManager.h"
#include "NotificationCenter.h"
#include "ShortcutPreset.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

class TestGlobalShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { UserDefaults::standard()->remove(QLatin1String(ShortcutPresets::defaultsKey)); }

    void presets_data()
    {
        QTest::addColumn<ShortcutPreset>("preset");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QKeyCombination>("keys");
        QTest::newRow("cmdShiftT") << ShortcutPreset::cmdShiftT << "cmdShiftT" << "⌘⇧T" << "Super+Shift+T"
                                   << (Qt::META | Qt::SHIFT | Qt::Key_T);
        QTest::newRow("cmdCtrlT") << ShortcutPreset::cmdCtrlT << "cmdCtrlT" << "⌘⌃T" << "Super+Ctrl+T"
                                  << (Qt::META | Qt::CTRL | Qt::Key_T);
        QTest::newRow("cmdOptionT") << ShortcutPreset::cmdOptionT << "cmdOptionT" << "⌘⌥T" << "Super+Alt+T"
                                    << (Qt::META | Qt::ALT | Qt::Key_T);
        QTest::newRow("cmdOptionS") << ShortcutPreset::cmdOptionS << "cmdOptionS" << "⌘⌥S" << "Super+Alt+S"
                                    << (Qt::META | Qt::ALT | Qt::Key_S);
        QTest::newRow("cmdShiftC") << ShortcutPreset::cmdShiftC << "cmdShiftC" << "⌘⇧C" << "Super+Shift+C"
                                   << (Qt::META | Qt::SHIFT | Qt::Key_C);
    }

    // Saving stores the raw value and announces it; reading gives the preset back.
    void presets()
    {
        QFETCH(ShortcutPreset, preset);
        QFETCH(QString, raw);
        QFETCH(QString, symbol);
        QFETCH(QString, label);
        QFETCH(QKeyCombination, keys);
        QCOMPARE(ShortcutPresets::symbol(preset), symbol);
        QCOMPARE(ShortcutPresets::keySequenceText(preset), label);
        QCOMPARE(ShortcutPresets::keyCombination(preset), keys);

        int changes = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->observe(QLatin1String(ShortcutPresets::changedNotification), &observer,
                                                     [&](const QVariant &) { ++changes; });
        ShortcutPresets::save(preset);
        QCOMPARE(changes, 1);
        QCOMPARE(UserDefaults::standard()->stringValue(QLatin1String(ShortcutPresets::defaultsKey)), raw);
        QCOMPARE(ShortcutPresets::current(), preset);
    }

    void missingOrUnknownStoredTextIsTheDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing") << QString();
        QTest::newRow("old name") << "cmdShiftS";
        QTest::newRow("label") << "Super+Shift+T";
    }

    void missingOrUnknownStoredTextIsTheDefault()
    {
        QFETCH(QString, stored);
        if (!stored.isNull())
            UserDefaults::standard()->setString(QLatin1String(ShortcutPresets::defaultsKey), stored);
        QCOMPARE(ShortcutPresets::current(), ShortcutPreset::cmdShiftT);
    }

    // The offscreen platform, like a Wayland session, grants no keys for the whole desktop.
    void withoutX11TheShortcutIsUnavailable()
    {
        HotkeyManager manager(nullptr);
        int posts = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->observe(QLatin1String(HotkeyManager::readinessChangedNotification),
                                                     &observer, [&](const QVariant &) { ++posts; });
        manager.updateRegistrationStatus(manager.registerHotKey(ShortcutPreset::cmdShiftT));
        QVERIFY(!manager.isGlobalShortcutReady());
        QCOMPARE(manager.registrationError(), std::optional<int>(HotkeyManager::unavailableStatus));
        manager.unregister();
        QCOMPARE(manager.registrationError(), std::nullopt);
        manager.unregister(); // posts even with nothing registered
        QCOMPARE(posts, 3);
    }
};

QTEST_MAIN(TestGlobalShortcut)
#include "tst_globalshortcut.moc"
