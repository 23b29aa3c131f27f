#include "DesktopSettings.h"
#include "MotionPreference.h"

#include <QSignalSpy>
#include <QTest>

// Reading the desktop's settings: the texts gsettings prints, KDE configuration files, and the
// reduce-motion answer of both desktops.
class TestDesktopSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
