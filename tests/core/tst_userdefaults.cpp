#include "FilePermissions.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestUserDefaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void fileAndFolderArePrivate()
    {
        const QString file = path("fresh/sub/defaults.ini");
        {
            UserDefaults defaults(file);
            defaults.setBool("showMenuBarIcon", false);
        }
        QCOMPARE(fileMode(file), 0600);
        QCOMPARE(fileMode(path("fresh/sub")), 0700);
    }

    void typedValuesSurviveARestart_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("integer") << QJsonValue(42);
        QTest::newRow("fraction") << QJsonValue(0.25);
        QTest::newRow("text that looks like a bool") << QJsonValue("false");
        QTest::newRow("text that looks like a number") << QJsonValue("12");
        QTest::newRow("empty text") << QJsonValue("");
        QTest::newRow("list") << QJsonValue(QJsonArray{"a", "b"});
        QTest::newRow("object") << QJsonValue(QJsonObject{{"k", 1}});
    }
    void typedValuesSurviveARestart()
    {
        QFETCH(QJsonValue, stored);
        const QString file = path(QStringLiteral("restart-%1.ini").arg(QTest::currentDataTag()));
        {
            UserDefaults defaults(file);
            defaults.setValue("key", stored);
        }
        UserDefaults reopened(file);
        QCOMPARE(reopened.value("key"), std::optional<QJsonValue>(stored));
    }

    void wrongTypeGivesTheDefault_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("boolRead");
        QTest::addColumn<qint64>("intRead");
        QTest::addColumn<QString>("stringRead");
        // Defaults asked for: true, -1, "dflt".
        QTest::newRow("bool false") << QJsonValue(false) << false << qint64(-1) << "dflt";
        QTest::newRow("string false") << QJsonValue("false") << true << qint64(-1) << "false";
        QTest::newRow("number 0") << QJsonValue(0) << true << qint64(0) << "dflt";
        QTest::newRow("fraction") << QJsonValue(1.5) << true << qint64(-1) << "dflt";
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << true << qint64(-1) << "dflt";
    }
    void wrongTypeGivesTheDefault()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, boolRead);
        QFETCH(qint64, intRead);
        QFETCH(QString, stringRead);
        const QString file = path(QStringLiteral("types-%1.ini").arg(QTest::currentDataTag()));
        {
            UserDefaults defaults(file);
            defaults.setValue("k", stored);
        }
        UserDefaults defaults(file);
        QCOMPARE(defaults.boolValue("k", true), boolRead);
        QCOMPARE(defaults.intValue("k", -1), intRead);
        QCOMPARE(defaults.stringValue("k", "dflt"), stringRead);
    }

    void foreignOrCorruptEntriesGiveTheDefault()
    {
        const QString file = path("foreign.ini");
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("[General]\nplain=true\nbroken=[tru\n");
        raw.close();
        UserDefaults defaults(file);
        QCOMPARE(defaults.boolValue("plain", false), false);
        QCOMPARE(defaults.boolValue("broken", true), true);
        QVERIFY(!defaults.value("missing"));
    }

    void notifiesOnlyOnRealChanges()
    {
        UserDefaults defaults(path("notify.ini"));
        QSignalSpy changed(&defaults, &UserDefaults::valueChanged);
        defaults.setBool("openLibraryOnLaunch", true);
        defaults.setBool("openLibraryOnLaunch", true);
        defaults.setBool("openLibraryOnLaunch", false);
        defaults.remove("openLibraryOnLaunch");
        defaults.remove("openLibraryOnLaunch");
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("openLibraryOnLaunch"));
    }

    void datesAndDottedKeys()
    {
        const QString file = path("dates.ini");
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
        const QString key = "firstSession.v1.1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
        {
            UserDefaults defaults(file);
            defaults.setDate("judgmentNudgeShownAt", when);
            defaults.setStringList(key, {"claude", "codex"});
        }
        UserDefaults defaults(file);
        QCOMPARE(defaults.dateValue("judgmentNudgeShownAt"), std::optional<QDateTime>(when));
        QCOMPARE(defaults.stringListValue(key), (QStringList{"claude", "codex"}));
        QVERIFY(!defaults.dateValue(key));
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
