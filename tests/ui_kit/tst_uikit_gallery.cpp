#include "FakeBackend.h"
#include "QmlTestHelper.h"
#include "StorageImageLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

namespace {

// Searches the window itself: QML objects are QObject children of the window, not of its
// content item.
bool imagesSettled(QObject *root)
{
    for (QObject *child : root->findChildren<QObject *>()) {
        const QVariant status = child->property("status");
        const bool isImage = child->metaObject()->indexOfProperty("sourceSize") >= 0 && status.isValid();
        if (isImage && status.toInt() == 2) // Loading
            return false;
        if (child->inherits("StorageAsyncImage") && child->property("loading").toBool())
            return false;
    }
    return true;
}

} // namespace

// Renders every section of the kit gallery to build/tests/ui_kit/gallery/<section>.png and
// fails on any QML warning on the way.
class TestUiKitGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The renderer of machines without working OpenGL: no shader effects.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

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

        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(qml.loadUrl(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")),
                                                                {{"imageBase", images.url().toString()}}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // A run with the desktop's text scaled writes next to the plain one: gallery-120, …
        const QString dpi = qEnvironmentVariable("QT_FONT_DPI");
        const QDir out(QStringLiteral(VORLA_GALLERY_OUTPUT) + (dpi.isEmpty() ? QString() : u'-' + dpi));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        const QStringList sections = window->property("sections").toStringList();
        QVERIFY(sections.size() >= 8);

        for (const QString &section : sections) {
            QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
            window->setProperty("section", section);
            QTRY_VERIFY(window->property("page").value<QQuickItem *>());
            auto *page = window->property("page").value<QQuickItem *>();
            QTRY_VERIFY(imagesSettled(window));

            if (auto *hover = page->findChild<QQuickItem *>(QStringLiteral("hoverTarget"))) {
                const QPointF centre = hover->mapToScene(QPointF(hover->width() / 2, hover->height() / 2));
                QTest::mouseMove(window, centre.toPoint());
                QTRY_VERIFY(hover->property("hovered").toBool());
            }
            if (auto *focus = page->findChild<QQuickItem *>(QStringLiteral("focusTarget"))) {
                focus->forceActiveFocus(Qt::TabFocusReason);
                QTRY_VERIFY(focus->hasActiveFocus());
            }
            // Let deferred calls run, then popups finish fading in.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QTRY_VERIFY_WITH_TIMEOUT(popupsSettled(window), 2000);
            QVERIFY(QTest::qWaitForWindowExposed(window));

            const QImage shot = window->grabWindow();
            QVERIFY2(!shot.isNull(), qPrintable(section));
            QVERIFY(shot.save(out.filePath(section + QStringLiteral(".png"))));
            QVERIFY2(qml.warnings().isEmpty(),
                     qPrintable(section + QStringLiteral(": ") + qml.warnings().join('\n')));
        }
    }

private:
    // Every open popup, and every tooltip whose view is hovered, shows at full opacity.
    static bool popupsSettled(QQuickWindow *window)
    {
        for (QObject *object : window->findChildren<QObject *>()) {
            if (!object->inherits("QQuickPopup"))
                continue;
            const bool shouldShow = object->property("isHovered").toBool() && object->property("delay").toInt() == 0;
            const bool visible = object->property("visible").toBool();
            if ((visible || shouldShow) && (!visible || object->property("opacity").toReal() < 1.0))
                return false;
        }
        return true;
    }
};

// Not QTEST_MAIN: it pins every font to 96 DPI, and the gallery also runs with the desktop's
// text scaled.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestUiKitGallery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_uikit_gallery.moc"
