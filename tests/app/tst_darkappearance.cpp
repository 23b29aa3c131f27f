// The app's dark appearance reaches what the desktop's style would draw: the main window's
// menus and the upload's file chooser show no light surface.
#include "DarkAppearance.h"
#include "ImageFileChooser.h"
#include "PageSnapshot.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

namespace {

// The picture the snapshot wrote for that state.
QImage picture(const PageSnapshot &snapshot, const QString &page, const QString &state)
{
    return QImage(snapshot.path(page, state));
}

// The lightness (0 to 255) of the colour most of the area shows: its surface, not its text.
int surfaceLightness(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return QColor(most).lightness();
}

QRect sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

QQuickItem *titleItem(QQuickItem *from, const QString &text)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->inherits("QQuickMenuBarItem") && child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = titleItem(child, text))
            return found;
    }
    return nullptr;
}

QQuickItem *findInherited(QQuickItem *from, const char *className)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->inherits(className))
            return child;
        if (QQuickItem *found = findInherited(child, className))
            return found;
    }
    return nullptr;
}

} // namespace

class TestDarkAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As the app does before its first window.
    void initTestCase() { DarkAppearance::apply(); }

    void menusAreDark()
    {
        PageSnapshot snapshot(QStringLiteral("app"));
        QVERIFY2(snapshot.load("Vorla.App", "LibraryWindow", {}, QSize(1060, 700)), qPrintable(snapshot.failure()));
        auto *bar = snapshot.item("menuBar");
        QVERIFY(bar && bar->isVisible());
        QQuickItem *file = titleItem(bar, "File");
        QVERIFY(file);
        const QPointF at = file->mapToScene(QPointF(file->width() / 2, file->height() / 2));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, at.toPoint());
        QObject *menu = snapshot.root()->findChild<QObject *>("fileMenu");
        QTRY_VERIFY(menu && menu->property("opened").toBool());
        QVERIFY2(snapshot.write("LibraryWindow", "file-menu"), qPrintable(snapshot.failure()));

        const QImage image = picture(snapshot, "LibraryWindow", "file-menu");
        QVERIFY2(surfaceLightness(image, sceneRect(bar)) < 60, qPrintable(QString::number(surfaceLightness(image, sceneRect(bar)))));
        auto *menuItem = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(menuItem && menuItem->height() > 40);
        QVERIFY(surfaceLightness(image, sceneRect(menuItem)) < 60);
    }

    // The dialog opens in the user's Pictures folder, or in their home without one, never in
    // the folder the app was started from.
    void fileChooserOpensInPictures_data()
    {
        QTest::addColumn<bool>("hasPictures");
        QTest::newRow("pictures") << true;
        QTest::newRow("no pictures") << false;
    }

    void fileChooserOpensInPictures()
    {
        QFETCH(bool, hasPictures);
        const QString pictures = QDir::home().filePath(QStringLiteral("Pictures"));
        QDir(pictures).removeRecursively();
        if (hasPictures)
            QVERIFY(QDir().mkpath(pictures));
        const auto removePictures = qScopeGuard([pictures] { QDir(pictures).removeRecursively(); });
        QVERIFY(QDir::currentPath() != QDir::homePath());

        PageSnapshot snapshot(QStringLiteral("capture"));
        ImageFileChooser chooser(&snapshot.qml().engine());
        QVERIFY2(snapshot.load("Vorla.Capture", "CaptureImageChooser", {{"chooser", QVariant::fromValue(&chooser)}},
                               QSize(720, 520)),
                 qPrintable(snapshot.failure()));
        auto *dialog = snapshot.root()->property("dialog").value<QObject *>();
        QVERIFY(dialog && QMetaObject::invokeMethod(dialog, "open"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(hasPictures ? pictures : QDir::homePath()));
    }

    void fileChooserIsDark()
    {
        PageSnapshot snapshot(QStringLiteral("capture"));
        ImageFileChooser chooser(&snapshot.qml().engine());
        QVERIFY2(snapshot.load("Vorla.Capture", "CaptureImageChooser", {{"chooser", QVariant::fromValue(&chooser)}},
                               QSize(720, 520)),
                 qPrintable(snapshot.failure()));
        // The dialog alone: the offscreen platform cannot raise the chooser's window.
        auto *dialog = snapshot.root()->property("dialog").value<QObject *>();
        QVERIFY(dialog && QMetaObject::invokeMethod(dialog, "open"));
        QVERIFY2(snapshot.write("CaptureImageChooser", "open"), qPrintable(snapshot.failure()));
        const QImage image = picture(snapshot, "CaptureImageChooser", "open");
        QVERIFY2(surfaceLightness(image, image.rect()) < 60, qPrintable(QString::number(surfaceLightness(image, image.rect()))));
        // The file list, where the dialog's own surface shows.
        QVERIFY2(surfaceLightness(image, QRect(40, 120, 640, 300)) < 60,
                 qPrintable(QString::number(surfaceLightness(image, QRect(40, 120, 640, 300)))));
        // The folder bar at the top, where the path reads in light letters.
        QQuickItem *folderBar = findInherited(snapshot.window()->contentItem(), "QQuickFolderBreadcrumbBar");
        QVERIFY(folderBar && folderBar->isVisible());
        QVERIFY2(surfaceLightness(image, sceneRect(folderBar)) < 80,
                 qPrintable(QString::number(surfaceLightness(image, sceneRect(folderBar)))));
    }
};

QTEST_MAIN(TestDarkAppearance)
#include "tst_darkappearance.moc"
