#include "AccountFixture.h"
#include "AlertPresenter.h"
#include "FakeBackend.h"
#include "IPhoneAppStatus.h"
#include "PageSnapshot.h"
#include "SoftwareUpdater.h"
#include "UserDefaults.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// The shell's own views drawn offscreen: the companion-app banner with its code popover, the QR
// card, and the alerts of a check for updates.
class TestAppGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        UserDefaults::standard()->remove(QStringLiteral("iphoneAppBannerDismissedFor"));
    }

    void iPhoneAppBanner()
    {
        AccountTest::AccountFixture account(true);
        AuthManager *manager = account.startReady();
        QVERIFY(manager);
        IPhoneAppStatus status(account.client.get());
        status.setState(false, QUuid::fromString(AccountTest::userId));
        // The banner loads its user's answer while on screen: the same one.
        account.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonObject{{"has_used_ios", false}}));
        account.fake.on("GET", "/rest/v1/device_tokens", ScriptedResponse::json(QJsonArray{}));

        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.App"), QStringLiteral("IPhoneAppBanner"),
                               {{"authManager", QVariant::fromValue(manager)}, {"status", QVariant::fromValue(&status)}},
                               QSize(640, 440)),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item(QStringLiteral("iphoneBannerRow")));
        QVERIFY2(snapshot.write(QStringLiteral("IPhoneAppBanner"), QStringLiteral("default")), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item(QStringLiteral("getTheAppButton")));
        QTRY_VERIFY(snapshot.item(QStringLiteral("qrCode")));
        QVERIFY2(snapshot.write(QStringLiteral("IPhoneAppBanner"), QStringLiteral("code")), qPrintable(snapshot.failure()));

        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QObject *bannerState = snapshot.root()->property("bannerState").value<QObject *>();
        QTRY_VERIFY(!bannerState->property("showsCode").toBool());

        click(snapshot.window(), snapshot.item(QStringLiteral("dismissButton")));
        QTRY_VERIFY(!snapshot.item(QStringLiteral("iphoneBannerRow")));
        QCOMPARE(UserDefaults::standard()->stringValue(QStringLiteral("iphoneAppBannerDismissedFor")),
                 AccountTest::userId.toLower());
        QVERIFY2(snapshot.write(QStringLiteral("IPhoneAppBanner"), QStringLiteral("dismissed")),
                 qPrintable(snapshot.failure()));
    }

    void iPhoneAppQRCard()
    {
        PageSnapshot snapshot(QStringLiteral("app"));
        snapshot.setBackground(QColor(0x2c, 0x2c, 0x2c));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.App\nItem { IPhoneAppQRCard { anchors.centerIn: parent; size: 148 } }\n",
                                   {}, QSize(240, 280)),
                 qPrintable(snapshot.failure()));
        QQuickItem *code = snapshot.item(QStringLiteral("qrCode"));
        QVERIFY(code);
        QCOMPARE(code->width(), 148.0);
        QVERIFY2(snapshot.write(QStringLiteral("IPhoneAppQRCard"), QStringLiteral("148")), qPrintable(snapshot.failure()));
    }

    void updateAlerts_data()
    {
        QTest::addColumn<ScriptedResponse>("feed");
        QTest::addColumn<QString>("title");
        QTest::newRow("found") << ScriptedResponse::json(QJsonObject{{"version", "1.10"}, {"release_page", "https://vorla.app/releases/1.10"}})
                               << QStringLiteral("A new version of Vorla is available");
        QTest::newRow("upToDate") << ScriptedResponse::json(QJsonObject{{"version", "1.4"}})
                                  << QStringLiteral("You’re up to date");
        QTest::newRow("failed") << ScriptedResponse::error(503, "x", "down") << QStringLiteral("Could not check for updates");
    }

    void updateAlerts()
    {
        QFETCH(ScriptedResponse, feed);
        QFETCH(QString, title);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        FakeBackend server;
        server.on("GET", "/linux.json", feed);
        PageSnapshot snapshot(QStringLiteral("app"));
        SoftwareUpdater::Environment environment;
        environment.defaults = &defaults;
        environment.clock = &snapshot.clock();
        environment.feedURL = server.url().resolved(QUrl(QStringLiteral("/linux.json")));
        environment.currentVersion = QStringLiteral("1.4");
        SoftwareUpdater updater(environment);
        QVERIFY2(snapshot.loadData("import Vorla.UiKit\nShellAlert {}\n",
                                   {{"presenter", QVariant::fromValue(updater.alerts())}}, QSize(600, 360)),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(updater.canCheckForUpdates());
        updater.checkForUpdates();
        QTRY_VERIFY(snapshot.root()->property("opened").toBool());
        QCOMPARE(updater.alerts()->title(), title);
        QVERIFY2(snapshot.write(QStringLiteral("UpdateAlert"), QString::fromLatin1(QTest::currentDataTag())),
                 qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item(QStringLiteral("alertButton0")));
        QTRY_VERIFY(updater.canCheckForUpdates());
    }
};

QTEST_MAIN(TestAppGallery)
#include "tst_app_gallery.moc"
