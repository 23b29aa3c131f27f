#include "FilePermissions.h"
#include "UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Stands in for the file writer: records each write and the thread it ran on.
struct RecordingWriter
{
    struct Write
    {
        UserDefaults::Changes changes;
        QThread *thread = nullptr;
    };

    UserDefaults::FileWriter writer()
    {
        return [this](const QString &, const UserDefaults::Changes &changes) {
            const QMutexLocker lock(&mutex);
            writes.append({changes, QThread::currentThread()});
        };
    }
    qsizetype count()
    {
        const QMutexLocker lock(&mutex);
        return writes.size();
    }

    QMutex mutex;
    QList<Write> writes;
};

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

    void valuesReadBackInANewStoreAfterSync()
    {
        const QString file = path("synced.ini");
        {
            UserDefaults first(file);
            first.setString("gone", "soon");
        }
        UserDefaults first(file);
        first.setInt("totalRatedCount", 7);
        first.setStringList("list", {"a, b", "\"quoted\""});
        first.remove("gone");
        first.sync();
        const UserDefaults second(file);
        QCOMPARE(second.intValue("totalRatedCount"), 7);
        QCOMPARE(second.stringListValue("list"), (QStringList{"a, b", "\"quoted\""}));
        QVERIFY(!second.contains("gone"));
    }

    // A write sets only the keys that changed: another store's keys in the same file stay.
    void storesOnOneFileKeepEachOthersKeys()
    {
        const QString file = path("shared.ini");
        UserDefaults first(file);
        UserDefaults second(file);
        first.setBool("fromFirst", true);
        first.sync();
        second.setBool("fromSecond", true);
        second.sync();
        const UserDefaults reopened(file);
        QVERIFY(reopened.boolValue("fromFirst"));
        QVERIFY(reopened.boolValue("fromSecond"));
    }

    // The format written so far: QSettings' INI with each value a one-element JSON array.
    void readsFilesWrittenBefore()
    {
        const QString file = path("earlier.ini");
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("[General]\nhasSeenWelcome=[true]\ntotalRatedCount=[41]\nname=\"[\\\"Bea\\\"]\"\n"
                  "list=\"[[\\\"a\\\",\\\"b\\\"]]\"\n\n[firstSession]\nv1=\"[{\\\"$date\\\":1700000000123}]\"\n");
        raw.close();
        UserDefaults defaults(file);
        QCOMPARE(defaults.boolValue("hasSeenWelcome"), true);
        QCOMPARE(defaults.intValue("totalRatedCount"), 41);
        QCOMPARE(defaults.stringValue("name"), QStringLiteral("Bea"));
        QCOMPARE(defaults.stringListValue("list"), (QStringList{"a", "b"}));
        QCOMPARE(defaults.dateValue("firstSession/v1"), std::optional(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC)));
        defaults.setInt("totalRatedCount", 42);
        defaults.sync();
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray written = raw.readAll();
        QVERIFY2(written.contains("totalRatedCount=[42]\n"), written.constData());
        QVERIFY2(written.contains("list=\"[[\\\"a\\\",\\\"b\\\"]]\"\n"), written.constData());
    }

    // Writes close together reach the file as one write, made on the store's worker thread
    // (where the file is synced to the disk), never on the thread that changed the values.
    void quickWritesBecomeOneWriteOffTheCallersThread()
    {
        RecordingWriter recorder;
        UserDefaults defaults(path("combined.ini"), recorder.writer());
        defaults.setString("gone", "soon");
        for (int count = 1; count <= 100; ++count)
            defaults.setInt("totalRatedCount", count);
        defaults.remove("gone");
        QCOMPARE(defaults.intValue("totalRatedCount"), 100);
        QCOMPARE(recorder.count(), 0);
        QTRY_COMPARE(recorder.count(), 1);
        const UserDefaults::Changes expected{{"totalRatedCount", QStringLiteral("[100]")}, {"gone", std::nullopt}};
        QCOMPARE(recorder.writes.first().changes, expected);
        QVERIFY(recorder.writes.first().thread != QThread::currentThread());

        defaults.setBool("later", true);
        defaults.sync();
        QCOMPARE(recorder.count(), 2);
        QCOMPARE(recorder.writes.last().changes, (UserDefaults::Changes{{"later", QStringLiteral("[true]")}}));
        QVERIFY(recorder.writes.last().thread != QThread::currentThread());
        defaults.sync();
        QCOMPARE(recorder.count(), 2);
    }

    void destructionWritesWhatIsPending()
    {
        RecordingWriter recorder;
        {
            UserDefaults defaults(path("destroyed.ini"), recorder.writer());
            defaults.setBool("flag", true);
        }
        QCOMPARE(recorder.count(), 1);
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
