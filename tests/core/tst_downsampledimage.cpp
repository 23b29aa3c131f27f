#include "DownsampledImage.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QtEndian>

namespace {

// Left half red, right half blue, so a rotation shows in where the colours end up.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The JPEG with an EXIF block right after its start marker whose orientation tag says
// "rotate 90° clockwise to display" (value 6).
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);             // big-endian TIFF header, IFD at 8
    tiff += QByteArray("\0\x01", 2);                    // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray("\0\0", 2);
    tiff += QByteArray("\0\0\0\0", 4); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const quint16 length = quint16(payload.size() + 2);
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += payload;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + data), crc.data());
    return length + type + data + crc;
}

// A PNG whose header announces `size`, followed by a stub of pixel data.
QByteArray pngHeaderOnly(const QSize &size)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), ihdr.data());
    qToBigEndian<quint32>(quint32(size.height()), ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00", 4)) + pngChunk("IEND", {});
}

bool isReddish(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool isBluish(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

} // namespace

class TestDownsampledImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void largerSideIsLimited_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("maxPixelSize"); // 0: none
        QTest::addColumn<QSize>("expected");

        QTest::newRow("jpeg 4000x3000 to 400") << QByteArray("JPG") << QSize(4000, 3000) << 400.0 << QSize(400, 300);
        QTest::newRow("png 4000x3000 to 400") << QByteArray("PNG") << QSize(4000, 3000) << 400.0 << QSize(400, 300);
        QTest::newRow("portrait png") << QByteArray("PNG") << QSize(300, 1200) << 200.0 << QSize(50, 200);
        QTest::newRow("fractional maximum") << QByteArray("PNG") << QSize(1000, 500) << 250.6 << QSize(251, 125);
        QTest::newRow("never enlarged") << QByteArray("PNG") << QSize(120, 80) << 400.0 << QSize(120, 80);
        QTest::newRow("no maximum") << QByteArray("JPG") << QSize(640, 480) << 0.0 << QSize(640, 480);
    }
    void largerSideIsLimited()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(double, maxPixelSize);
        QFETCH(QSize, expected);

        const auto image = makeDownsampledImage(
            encoded(size, format), maxPixelSize > 0 ? std::optional(maxPixelSize) : std::nullopt);
        QVERIFY(image.has_value());
        QCOMPARE(image->size(), expected);
        QCOMPARE(image->devicePixelRatio(), 1.0);
    }

    void orientationTagIsApplied_data()
    {
        QTest::addColumn<double>("maxPixelSize");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("full size") << 0.0 << QSize(300, 400);
        QTest::newRow("downsampled") << 100.0 << QSize(75, 100);
    }
    void orientationTagIsApplied()
    {
        QFETCH(double, maxPixelSize);
        QFETCH(QSize, expected);
        // Stored landscape, left red; turned clockwise for display it stands upright, red on top.
        const QByteArray photo = withExifOrientation(encoded(QSize(400, 300), "JPG"), 6);

        const auto image = makeDownsampledImage(
            photo, maxPixelSize > 0 ? std::optional(maxPixelSize) : std::nullopt);
        QVERIFY(image.has_value());
        QCOMPARE(image->size(), expected);
        QVERIFY(isReddish(image->pixel(expected.width() / 2, expected.height() / 4)));
        QVERIFY(isBluish(image->pixel(expected.width() / 2, expected.height() * 3 / 4)));
    }

    void oversizedImageIsRefusedFromItsHeader()
    {
        // 20000 × 20000 RGBA would need 1.6 GB; the header alone is enough to refuse it.
        const QByteArray huge = pngHeaderOnly(QSize(20000, 20000));
        for (const std::optional<double> max : {std::optional<double>(), std::optional(400.0)}) {
            const auto image = makeDownsampledImage(huge, max);
            QVERIFY(!image.has_value());
            QCOMPARE(image.error(), ImageDecodeError::TooLarge);
        }
        QCOMPARE(message(ImageDecodeError::TooLarge), QStringLiteral("The image is too large to open."));
    }

    void bytesThatAreNoImageGiveAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not an image at all");
        QTest::newRow("truncated png") << encoded(QSize(200, 200), "PNG").left(60);
        QTest::newRow("header without its pixels") << pngHeaderOnly(QSize(64, 64));
    }
    void bytesThatAreNoImageGiveAnError()
    {
        QFETCH(QByteArray, bytes);
        for (const std::optional<double> max : {std::optional<double>(), std::optional(64.0)}) {
            const auto image = makeDownsampledImage(bytes, max);
            QVERIFY(!image.has_value());
            QCOMPARE(image.error(), ImageDecodeError::NotAnImage);
        }
    }

    void asyncDecodeGivesTheSameImage()
    {
        const auto image = QCoro::waitFor(
            makeDownsampledImageAsync(encoded(QSize(800, 600), "JPG"), 200.0));
        QVERIFY(image.has_value());
        QCOMPARE(image->size(), QSize(200, 150));
    }
};

QTEST_GUILESS_MAIN(TestDownsampledImage)
#include "tst_downsampledimage.moc"
