#include "FileManagerReveal.h"
#include "RecordingProgramLauncher.h"
#include "SystemSettingsOpener.h"

#include <QRegularExpression>
#include <QTest>

using Launch = RecordingProgramLauncher::Launch;
Q_DECLARE_METATYPE(QList<Launch>)
Q_DECLARE_METATYPE(SettingsPaneOutcome)

class TestSystemSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notificationSettings_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("programs"); // name=works | name=fails
        QTest::addColumn<QList<Launch>>("launches");
        QTest::addColumn<SettingsPaneOutcome>("outcome");

        const QStringList notifications{"notifications"};
        const QStringList kcm{"kcm_notifications"};
        QTest::newRow("gnome") << "GNOME" << QStringList{"gnome-control-center=works"}
                               << QList<Launch>{{"/usr/bin/gnome-control-center", notifications}}
                               << SettingsPaneOutcome::Opened;
        QTest::newRow("ubuntu session") << "ubuntu:GNOME" << QStringList{"gnome-control-center=works"}
                                        << QList<Launch>{{"/usr/bin/gnome-control-center", notifications}}
                                        << SettingsPaneOutcome::Opened;
        QTest::newRow("kde, first program opens")
            << "KDE" << QStringList{"systemsettings=works", "kcmshell5=works"}
            << QList<Launch>{{"/usr/bin/systemsettings", kcm}} << SettingsPaneOutcome::Opened;
        QTest::newRow("kde, falls back when one fails")
            << "KDE" << QStringList{"systemsettings=fails", "kcmshell5=works"}
            << QList<Launch>{{"/usr/bin/systemsettings", kcm}, {"/usr/bin/kcmshell5", kcm}}
            << SettingsPaneOutcome::Opened;
        QTest::newRow("gnome without its settings program")
            << "GNOME" << QStringList{"systemsettings=works"} << QList<Launch>{}
            << SettingsPaneOutcome::Unavailable;
        QTest::newRow("unknown desktop tries nothing")
            << "XFCE" << QStringList{"gnome-control-center=works"} << QList<Launch>{}
            << SettingsPaneOutcome::Unavailable;
        QTest::newRow("no desktop") << "" << QStringList{"gnome-control-center=works"}
                                    << QList<Launch>{} << SettingsPaneOutcome::Unavailable;
    }
    void notificationSettings()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, programs);
        QFETCH(QList<Launch>, launches);
        QFETCH(SettingsPaneOutcome, outcome);

        RecordingProgramLauncher launcher;
        for (const QString &program : programs) {
            const QStringList parts = program.split('=');
            launcher.addProgram(parts[0], "/usr/bin/" + parts[0], parts[1] == "works");
            if (parts[1] == "fails")
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not start \"/usr/bin/" + parts[0]));
        }
        SystemSettingsOpener::Desktop env;
        env.currentDesktops = desktop.toLower().split(':', Qt::SkipEmptyParts);
        env.sessionType = "x11";
        const SystemSettingsOpener opener(env, &launcher);

        QCOMPARE(opener.openNotificationSettings(), outcome);
        QCOMPARE(launcher.launches(), launches);
    }

    void screenRecordingNeedsNoPaneAndStartsNothing()
    {
        RecordingProgramLauncher launcher;
        launcher.addProgram("gnome-control-center", "/usr/bin/gnome-control-center");
        const SystemSettingsOpener opener({{"gnome"}, "x11"}, &launcher);
        QCOMPARE(opener.openScreenRecordingSettings(), SettingsPaneOutcome::NotNeeded);
        QVERIFY(launcher.launches().isEmpty());
    }

    // Without a file manager on the bus, a saved file is shown by opening its folder.
    void revealOpensTheFolder_data()
    {
        QTest::addColumn<bool>("hasXdgOpen");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<RecordingProgramLauncher::Launch>>("launches");
        QTest::newRow("saved clip") << true << "/home/ana/Videos/Vorla/Vorla recording 2026-03-07 at 09.05.07.mov" << true
                                    << QList<RecordingProgramLauncher::Launch>{{"/usr/bin/xdg-open", {"/home/ana/Videos/Vorla"}}};
        QTest::newRow("a folder named like an option") << true << "/tmp/-x/clip.mov" << true
                                                       << QList<RecordingProgramLauncher::Launch>{{"/usr/bin/xdg-open", {"/tmp/-x"}}};
        QTest::newRow("no xdg-open") << false << "/home/ana/Videos/Vorla/clip.mov" << false
                                     << QList<RecordingProgramLauncher::Launch>{};
    }
    void revealOpensTheFolder()
    {
        QFETCH(bool, hasXdgOpen);
        QFETCH(QString, file);
        QFETCH(bool, opened);
        QFETCH(QList<RecordingProgramLauncher::Launch>, launches);
        RecordingProgramLauncher launcher;
        if (hasXdgOpen)
            launcher.addProgram("xdg-open", "/usr/bin/xdg-open");
        QCOMPARE(FileManagerReveal::openFolder(file, &launcher), opened);
        QCOMPARE(launcher.launches(), launches);
    }
};

QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
