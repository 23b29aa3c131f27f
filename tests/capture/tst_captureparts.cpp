#include "PageSnapshot.h"

#include <QTest>

// A tray popover tile drawn on its own, as the popover lays it out.
class TestCaptureParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void popoverTile()
    {
        PageSnapshot snapshot(QStringLiteral("capture"));
        const QVariantMap tile{{"title", "Screenshot"}, {"glyphName", "camera.viewfinder"},
                               {"tooltip", "Capture a region  Super+Shift+T"}};
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.Capture"), QStringLiteral("MenuBarPopoverTile"), tile, QSize(100, 76)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("MenuBarPopoverTile"), QStringLiteral("screenshot")),
                 qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestCaptureParts)
#include "tst_captureparts.moc"
