// The arithmetic and the file handling behind captures and imports: which pixels a selection
// covers, which selections count, where the flow window goes, which files of a dropped folder
// a batch takes, and which files an import reads.
#include "BatchImportList.h"
#include "CaptureCrop.h"
#include "CaptureFlowPlacement.h"
#include "ImageFileLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// red = x, green = y: every pixel tells where it is.
QImage pattern(const QSize &size, qreal devicePixelRatio)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0x40));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray pngBytes(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QStringList fileNames(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names.append(url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.toString());
    return names;
}

} // namespace

class TestCaptureImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coversTheSelectedPixels_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QRect>("pixels");

        QTest::newRow("same scale") << QRectF(10, 20, 30, 40) << QSizeF(100, 100) << QSize(100, 100)
                                    << QRect(10, 20, 30, 40);
        QTest::newRow("double density, edges widened outward")
            << QRectF(10.5, 20.25, 30, 40) << QSizeF(100, 100) << QSize(200, 200) << QRect(21, 40, 60, 81);
        QTest::newRow("different scales across and down")
            << QRectF(10, 10, 20, 20) << QSizeF(100, 50) << QSize(300, 100) << QRect(30, 20, 60, 40);
        QTest::newRow("a fractional screen scale")
            << QRectF(1, 1, 11, 11) << QSizeF(1280, 720) << QSize(1600, 900) << QRect(1, 1, 14, 14);
        QTest::newRow("no bounds") << QRectF(10, 10, 20, 20) << QSizeF(0, 100) << QSize(100, 100) << QRect();
    }
    void coversTheSelectedPixels()
    {
        QFETCH(QRectF, selection);
        QFETCH(QSizeF, bounds);
        QFETCH(QSize, imageSize);
        QFETCH(QRect, pixels);
        QCOMPARE(CaptureCrop::pixelRect(selection, bounds, imageSize), pixels);
    }

    void cropsTheFrozenImage_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QRect>("pixels");

        // A 2x image drawn over a 200 × 100 view.
        QTest::newRow("dragged down and right") << QRectF(20, 10, 30, 15) << QRect(40, 20, 60, 30);
        QTest::newRow("dragged up and left") << QRectF(50, 25, -30, -15) << QRect(40, 20, 60, 30);
        QTest::newRow("past the right edge") << QRectF(180, 0, 50, 20) << QRect(360, 0, 40, 40);
        QTest::newRow("outside the image") << QRectF(300, 0, 20, 20) << QRect();
    }
    void cropsTheFrozenImage()
    {
        QFETCH(QRectF, selection);
        QFETCH(QRect, pixels);
        const QImage frozen = pattern(QSize(400, 200), 2);
        const QImage cropped = CaptureCrop::crop(frozen, selection, QSizeF(200, 100));
        if (pixels.isEmpty()) {
            QVERIFY(cropped.isNull());
            return;
        }
        QCOMPARE(cropped.size(), pixels.size());
        QCOMPARE(cropped.devicePixelRatio(), 2.0);
        QCOMPARE(cropped.pixel(0, 0), frozen.pixel(pixels.topLeft()));
        QCOMPARE(cropped.pixel(cropped.width() - 1, cropped.height() - 1), frozen.pixel(pixels.bottomRight()));
    }

    // A screen read from the display server may hold zero in the unused fourth byte of its
    // pixels; the crop drawn over a transparent surface still covers it.
    void cropsOpaqueWhateverTheUnusedByteHolds()
    {
        QImage frozen = pattern(QSize(40, 20), 1);
        for (int y = 0; y < frozen.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(frozen.scanLine(y));
            for (int x = 0; x < frozen.width(); ++x)
                line[x] &= 0x00ffffff;
        }
        const QImage cropped = CaptureCrop::crop(frozen, QRectF(5, 5, 20, 10), QSizeF(40, 20));
        QCOMPARE(cropped.format(), QImage::Format_RGB32);
        QImage surface(cropped.size(), QImage::Format_ARGB32_Premultiplied);
        surface.fill(Qt::transparent);
        QPainter(&surface).drawImage(0, 0, cropped);
        QCOMPARE(surface.pixel(0, 0), qRgb(5, 5, 0x40));
        QCOMPARE(surface.pixel(19, 9), qRgb(24, 14, 0x40));
    }

    void capturesOnlySelectionsOverTenPoints_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("captured");

        QTest::newRow("a click") << QSizeF(0, 0) << false;
        QTest::newRow("exactly ten wide") << QSizeF(10, 80) << false;
        QTest::newRow("exactly ten tall") << QSizeF(80, 10) << false;
        QTest::newRow("just over ten") << QSizeF(10.5, 10.5) << true;
        QTest::newRow("a wide strip") << QSizeF(1200, 11) << true;
    }
    void capturesOnlySelectionsOverTenPoints()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, captured);
        QCOMPARE(CaptureCrop::isLargeEnough(size), captured);
    }

    void placesTheFlowWindowOnThePointersScreen_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QRect>("frame");

        // Screen 0 at the left (primary, a 28-high top bar); screen 1 to its right, tall.
        QTest::newRow("on the left screen") << QPoint(100, 100) << 0 << QRect(770, 88, 380, 500);
        QTest::newRow("on the right screen") << QPoint(2500, 1500) << 1 << QRect(2730, 60, 380, 500);
        QTest::newRow("between the screens: the primary one") << QPoint(-50, -50) << 0 << QRect(770, 88, 380, 500);
    }
    void placesTheFlowWindowOnThePointersScreen()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, screen);
        QFETCH(QRect, frame);
        const QList<CaptureFlowPlacement::Screen> screens{
            {QRect(0, 0, 1920, 1080), QRect(0, 28, 1920, 1052)},
            {QRect(1920, 0, 2000, 3000), QRect(1920, 0, 2000, 3000)},
        };
        const int index = CaptureFlowPlacement::screenUnder(screens, pointer, 0);
        QCOMPARE(index, screen);
        QCOMPARE(CaptureFlowPlacement::frame(screens[index], 500), frame);
    }

    void limitsTheFlowWindowsHeight()
    {
        QCOMPARE(CaptureFlowPlacement::maximumHeightOn({QRect(0, 0, 1920, 1080), QRect(0, 28, 1920, 1052)}), 640);
        QCOMPARE(CaptureFlowPlacement::maximumHeightOn({QRect(0, 0, 800, 600), QRect(0, 32, 800, 568)}), 528);
        QCOMPARE(CaptureFlowPlacement::screenUnder({}, QPoint(0, 0), 0), -1);
    }

    void takesTheImagesDirectlyInADroppedFolder()
    {
        QTemporaryDir outside;
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(writeFile(outside.filePath(QStringLiteral("secret.png")), pngBytes({4, 4})));
        for (const char *name : {"b.PNG", "a.jpg", "C.Jpeg", "d.tiff", "e.heic", "f.WebP", "notes.txt", "g.gif", "noext"})
            QVERIFY(writeFile(folder.filePath(QLatin1String(name)), "x"));
        QVERIFY(folder.mkpath(QStringLiteral("sub.png")));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("sub.png/inner.png")), "x"));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.png")), folder.filePath(QStringLiteral("out.png"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("a.jpg")), folder.filePath(QStringLiteral("same.png"))));

        const QUrl remote(QStringLiteral("https://example.com/shot.png"));
        const QUrl single = QUrl::fromLocalFile(outside.filePath(QStringLiteral("secret.png")));
        const QList<QUrl> items = BatchImportList::items({single, QUrl::fromLocalFile(dir.path()), remote});

        // The dropped file and the remote address are taken as they are (the loader judges
        // them); the folder gives its own images in name order, whatever their case.
        QCOMPARE(fileNames(items), QStringList({"secret.png", "a.jpg", "b.PNG", "C.Jpeg", "d.tiff", "e.heic",
                                                "f.WebP", "same.png", remote.toString()}));
        QCOMPARE(items.at(1), QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.jpg"))));
    }

    void readsOnlyBoundedLocalImageFiles_data()
    {
        QTest::addColumn<QString>("file"); // a name in the fixture folder, or a whole URL
        QTest::addColumn<int>("error");    // -1: an image

        QTest::newRow("a PNG") << "shot.png" << -1;
        QTest::newRow("a PNG without extension") << "shot" << -1;
        QTest::newRow("a text file") << "notes.txt" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("text named like an image") << "fake.png" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("a folder") << "folder.png" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("a missing file") << "gone.png" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("a 200 MB file") << "huge.png" << int(ImageDecodeError::TooLarge);
        QTest::newRow("a remote address") << "https://example.com/shot.png" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("a device") << "file:///dev/zero" << int(ImageDecodeError::NotAnImage);
        QTest::newRow("a link to a device") << "zero.png" << int(ImageDecodeError::NotAnImage);
    }
    void readsOnlyBoundedLocalImageFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(writeFile(folder.filePath(QStringLiteral("shot.png")), pngBytes({6, 3})));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("shot")), pngBytes({6, 3})));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("notes.txt")), "hello"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("fake.png")), "hello"));
        QVERIFY(folder.mkpath(QStringLiteral("folder.png")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero.png"))));
        {
            // Sparse: it takes no room on disk. Its head is a real PNG, so only the size stops it.
            QFile huge(folder.filePath(QStringLiteral("huge.png")));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            huge.write(pngBytes({6, 3}));
            QVERIFY(huge.resize(200LL * 1024 * 1024));
        }

        const QUrl url = file.contains(QLatin1Char(':')) ? QUrl(file) : QUrl::fromLocalFile(folder.filePath(file));
        const std::expected<QImage, ImageDecodeError> image = ImageFileLoader::load(url);
        if (error < 0) {
            QVERIFY(image.has_value());
            QCOMPARE(image->size(), QSize(6, 3));
        } else {
            QVERIFY(!image.has_value());
            QCOMPARE(int(image.error()), error);
        }
    }

    void tellsWhyAnImageIsTooLarge()
    {
        QCOMPARE(message(ImageDecodeError::TooLarge), QStringLiteral("The image is too large to open."));
    }
};

QTEST_GUILESS_MAIN(TestCaptureImport)
#include "tst_captureimport.moc"
