#include "DesktopSettings.h"
#include "ManualClock.h"
#include "MotionPreference.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

namespace {

using ReadOutcome = std::shared_ptr<std::optional<QVariant>>;

QCoro::Task<> readButtonLayout(DesktopSettings *settings, ReadOutcome outcome)
{
    const QString schema = QStringLiteral("org.gnome.desktop.wm.preferences");
    const QString key = QStringLiteral("button-layout");
    QCoro::Task<QVariant> reading = settings->readGnome(schema, key);
    const QVariant value = co_await std::move(reading);
    *outcome = value;
}

} // namespace

// Reading the desktop's settings: the texts gsettings prints, KDE configuration files, and the
// reduce-motion answer of both desktops.
class TestDesktopSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A program is never left running behind its QProcess.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
    }

    void initTestCase()
    {
        // No settings portal: the keys are read through gsettings alone.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Where no portal answers, `gsettings get` is run; one that does not end within its 2 s is
    // ended and the key is unknown. An answer that came in time counts even when the interface
    // was too busy to take it before the 2 s ran out (as at start, while the first window loads):
    // every launch lays the window buttons out alike.
    void readThroughGSettings_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<qint64>("busyMs");    // how long the event loop does not run meanwhile
        QTest::addColumn<qint64>("advanceMs"); // how long the test lets the clock run
        QTest::addColumn<QVariant>("value");
        const QByteArray answer("echo 'GLib-GIO-Message: Using the memory backend' >&2\n"
                                "echo \"'appmenu:close'\"\n");
        QTest::newRow("answers") << answer << qint64(0) << qint64(0) << QVariant(QStringLiteral("appmenu:close"));
        QTest::newRow("answers while the interface is busy")
            << answer << qint64(400) << qint64(2000) << QVariant(QStringLiteral("appmenu:close"));
        QTest::newRow("no such key") << QByteArray("echo 'No such key' >&2; exit 1\n") << qint64(0) << qint64(0)
                                     << QVariant();
        QTest::newRow("never answers") << QByteArray("exec sleep 30\n") << qint64(0) << qint64(2000) << QVariant();
    }
    void readThroughGSettings()
    {
        QFETCH(QByteArray, script);
        QFETCH(qint64, busyMs);
        QFETCH(qint64, advanceMs);
        QFETCH(QVariant, value);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        QFile gsettings(bin.filePath(QStringLiteral("gsettings")));
        QVERIFY(gsettings.open(QIODevice::WriteOnly));
        gsettings.write("#!/bin/sh\n" + script);
        gsettings.close();
        QVERIFY(gsettings.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        ManualClock clock;
        DesktopSettings settings(&clock);

        const ReadOutcome outcome = std::make_shared<std::optional<QVariant>>();
        readButtonLayout(&settings, outcome); // runs on by itself
        if (advanceMs > 0) {
            QTRY_COMPARE(clock.pendingSleeps(), 1); // gsettings runs
            QVERIFY(!outcome->has_value());
            QThread::msleep(busyMs);
            clock.advance(advanceMs);
        }

        QTRY_VERIFY(outcome->has_value());
        QCOMPARE(**outcome, value);
    }

    void gsettingsOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("true") << "true\n" << QVariant(true);
        QTest::newRow("false") << "false\n" << QVariant(false);
        QTest::newRow("text") << "'appmenu:minimize,maximize,close'\n" << QVariant(QStringLiteral("appmenu:minimize,maximize,close"));
        QTest::newRow("text with quote") << "\"it's\"\n" << QVariant(QStringLiteral("it's"));
        QTest::newRow("escaped quote") << "'it\\'s'\n" << QVariant(QStringLiteral("it's"));
        QTest::newRow("typed number") << "uint32 0\n" << QVariant(0.0);
        QTest::newRow("number") << "1.5" << QVariant(1.5);
        QTest::newRow("nothing") << "" << QVariant();
    }

    void gsettingsOutput()
    {
        QFETCH(QString, output);
        QFETCH(QVariant, value);
        QCOMPARE(DesktopSettings::parseGSettingsOutput(output), value);
    }

    void kdeConfigFiles_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("in its group") << "KDE" << "AnimationDurationFactor" << "0";
        QTest::newRow("another group has its own") << "General" << "AnimationDurationFactor" << "4";
        QTest::newRow("flagged key") << "org.kde.kdecoration2" << "ButtonsOnLeft" << "XIA";
        QTest::newRow("translation is not the value") << "org.kde.kdecoration2" << "ButtonsOnRight" << "";
        QTest::newRow("absent") << "KDE" << "SingleClick" << "";
    }

    void kdeConfigFiles()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString contents = QStringLiteral("# comment\n"
                                                "[General]\nAnimationDurationFactor=4\n"
                                                "[KDE]\n  AnimationDurationFactor = 0 \nLookAndFeelPackage=org.kde.breezedark\n"
                                                "[org.kde.kdecoration2]\nButtonsOnLeft[$e]=XIA\nButtonsOnRight[de]=X\n");
        QCOMPARE(DesktopSettings::kdeConfigValue(contents, group, key), value);
    }

    void reduceMotionAnswers_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("answer"); // -1 unknown, 0 motion, 1 reduce
        QTest::newRow("gnome animations off") << "gnome" << QVariant(false) << 1;
        QTest::newRow("gnome animations on") << "gnome" << QVariant(true) << 0;
        QTest::newRow("gnome as text") << "gnome" << QVariant(QStringLiteral("false")) << 1;
        QTest::newRow("gnome unknown") << "gnome" << QVariant() << -1;
        QTest::newRow("gnome nonsense") << "gnome" << QVariant(QStringLiteral("maybe")) << -1;
        QTest::newRow("kde zero") << "kde" << QVariant(QStringLiteral("0")) << 1;
        QTest::newRow("kde zero number") << "kde" << QVariant(0.0) << 1;
        QTest::newRow("kde slower") << "kde" << QVariant(QStringLiteral("1.5")) << 0;
        QTest::newRow("kde faster") << "kde" << QVariant(QStringLiteral("0.25")) << 0;
        QTest::newRow("kde not set") << "kde" << QVariant(QString()) << -1;
        QTest::newRow("kde nonsense") << "kde" << QVariant(QStringLiteral("fast")) << -1;
    }

    void reduceMotionAnswers()
    {
        QFETCH(QString, desktop);
        QFETCH(QVariant, value);
        QFETCH(int, answer);
        const std::optional<bool> reduce = desktop == QLatin1String("gnome") ? MotionPreference::reduceFromGnome(value)
                                                                             : MotionPreference::reduceFromKde(value);
        QCOMPARE(reduce.has_value() ? int(*reduce) : -1, answer);
    }

    // Unknown keeps motion on; the property changes (and signals) only when the value does.
    void motionFollowsTheAnswer()
    {
        MotionPreference preference(nullptr);
        QSignalSpy changed(&preference, &MotionPreference::reduceMotionChanged);
        QVERIFY(!preference.reduceMotion());
        preference.setDesktopAnswer(std::nullopt);
        QCOMPARE(changed.size(), 0);
        preference.setDesktopAnswer(true);
        preference.setDesktopAnswer(true);
        QVERIFY(preference.reduceMotion());
        QCOMPARE(changed.size(), 1);
        preference.setDesktopAnswer(std::nullopt);
        QVERIFY(!preference.reduceMotion());
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
