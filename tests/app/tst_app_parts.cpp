#include "PageSnapshot.h"

#include <QQuickItem>
#include <QTest>

// The main window's smaller parts, each drawn on its own with fixture data: the drop overlay, the
// status banner, the rail and the search box (the title band needs the whole window and is drawn
// with it).
class TestAppParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QSize>("size");
        QTest::newRow("drop overlay") << "DropOverlay" << "shown"
                                      << QVariantMap{{"shown", true}, {"title", "Drop to upload"},
                                                     {"subtitle", "Images or a folder of images"}}
                                      << QSize(720, 480);
        QTest::newRow("sync error banner") << "LibraryStatusBanner" << "sync-error"
                                           << QVariantMap{{"banner", 1}} << QSize(720, 60);
        QTest::newRow("offline banner") << "LibraryStatusBanner" << "offline"
                                        << QVariantMap{{"banner", 2}} << QSize(720, 60);
        QTest::newRow("rail") << "NavigationRail" << "no-view-model" << QVariantMap{} << QSize(64, 600);
        QTest::newRow("search box") << "ToolbarSearchBox" << "no-view-model" << QVariantMap{} << QSize(210, 26);
    }

    void drawsWithoutWarnings()
    {
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QVariantMap, properties);
        QFETCH(QSize, size);
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.App"), type, properties, size), qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(type, state), qPrintable(snapshot.failure()));
    }

    // Once the retry worked, the banner slides away and is no button any more: it takes no
    // click and assistive technology reads it as text, not as something to press.
    void aBannerThatWentIsNoButton()
    {
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.App"), QStringLiteral("LibraryStatusBanner"), {{"banner", 1}},
                               QSize(720, 60)),
                 qPrintable(snapshot.failure()));
        QQuickItem *card = snapshot.item(QStringLiteral("statusBanner"));
        QVERIFY(card);
        QVERIFY(card->isEnabled());
        snapshot.root()->setProperty("banner", 0);
        QVERIFY(!card->isEnabled());
    }
};

QTEST_MAIN(TestAppParts)
#include "tst_app_parts.moc"
