#include "FakeBackend.h"
#include "PageSnapshot.h"
#include "StorageImageLoader.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Renders every section of the kit gallery to <build>/snapshots/ui_kit/Gallery-<section>.png
// and fails on any QML warning on the way.
class TestUiKitGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rendersEverySection()
    {
        // Remote images come from a local server; nobody is signed in.
        FakeBackend images;
        QFile thumbnail(QStringLiteral(":/gallery/thumbnail.png"));
        QVERIFY(thumbnail.open(QIODevice::ReadOnly));
        ScriptedResponse png = ScriptedResponse::empty(200);
        png.body = thumbnail.readAll();
        images.on("GET", "/thumbnail.png", png.withHeader("Content-Type", "image/png"));
        StorageImageLoader::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [] { return QString(); };
        StorageImageLoader::shared().setEnvironment(environment);

        // The gallery window sizes itself to each section.
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")),
                                  {{"imageBase", images.url().toString()}}),
                 qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        const QStringList sections = window->property("sections").toStringList();
        QVERIFY(sections.size() >= 8);

        for (const QString &section : sections) {
            QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
            window->setProperty("section", section);
            QTRY_VERIFY(window->property("page").value<QQuickItem *>());
            auto *page = window->property("page").value<QQuickItem *>();
            QVERIFY2(snapshot.settle(), qPrintable(section + QStringLiteral(": ") + snapshot.failure()));

            if (auto *hover = page->findChild<QQuickItem *>(QStringLiteral("hoverTarget"))) {
                const QPointF centre = hover->mapToScene(QPointF(hover->width() / 2, hover->height() / 2));
                QTest::mouseMove(window, centre.toPoint());
                QTRY_VERIFY(hover->property("hovered").toBool());
            }
            if (auto *focus = page->findChild<QQuickItem *>(QStringLiteral("focusTarget"))) {
                focus->forceActiveFocus(Qt::TabFocusReason);
                QTRY_VERIFY(focus->hasActiveFocus());
            }
            QVERIFY2(snapshot.write(QStringLiteral("Gallery"), section),
                     qPrintable(section + QStringLiteral(": ") + snapshot.failure()));
        }
    }
};

QTEST_MAIN(TestUiKitGallery)
#include "tst_uikit_gallery.moc"
