// The edge functions of the local service: the design analysis that answers the app's
// extraction request, and the refusals of pictures it cannot or must not read.

#include "ImageAnalysis.h"
#include "ServiceFixture.h"
#include "VisionService.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {

const HttpHeaders jsonType{{"Content-Type", "application/json"}};

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray requestBody(const QByteArray &imageBytes)
{
    return QJsonDocument(QJsonObject{{"base64_image", QString::fromLatin1(imageBytes.toBase64())}}).toJson(QJsonDocument::Compact);
}

// Lines of "text" as thin bars: what the analysis sees of words at this scale.
void textLines(QPainter &painter, const QRect &area, const QColor &color, int lines)
{
    for (int i = 0; i < lines; ++i)
        painter.fillRect(area.x(), area.y() + i * 22, area.width() - (i % 3) * 40, 10, color);
}

// A dark dashboard: sidebar, indigo buttons, one amber badge, light text.
QImage darkDashboard()
{
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor("#111827"));
    QPainter painter(&image);
    painter.fillRect(0, 0, 260, 900, QColor("#1F2937"));
    textLines(painter, QRect(24, 40, 180, 600), QColor("#F9FAFB"), 14);
    textLines(painter, QRect(320, 120, 900, 600), QColor("#F9FAFB"), 20);
    painter.fillRect(320, 40, 180, 48, QColor("#6366F1"));
    painter.fillRect(1180, 40, 200, 48, QColor("#6366F1"));
    painter.fillRect(1240, 700, 80, 28, QColor("#F59E0B"));
    return image;
}

// A light phone screen with a warm call to action.
QImage lightPhone()
{
    QImage image(390, 844, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    textLines(painter, QRect(24, 120, 320, 400), QColor("#111111"), 12);
    painter.fillRect(24, 740, 342, 56, QColor("#E11D48"));
    return image;
}

QList<QPair<QString, QString>> palette(const QJsonObject &tokens)
{
    QList<QPair<QString, QString>> entries;
    for (const QJsonValue &entry : tokens.value("colors").toArray())
        entries.append({entry["hex"].toString(), entry["role"].toString()});
    return entries;
}

} // namespace

class TestServiceFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void findsPaletteRolesAndColourAnalysis();
    void guessesAspectAndPlatformFromSize_data();
    void guessesAspectAndPlatformFromSize();
    void answersTheAppsExtractionRequest();
    void refusesPicturesItCannotRead_data();
    void refusesPicturesItCannotRead();
    void servesSignedInCallersOnly();

private:
    HttpAnswer call(const QByteArray &name, const QByteArray &body);

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_account;
};

void TestServiceFunctions::init()
{
    ServiceOptions options;
    options.maxImageBytes = 1024 * 1024;
    options.maxImagePixels = 4'000'000;
    m_fixture = std::make_unique<ServiceFixture>(options);
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_account = m_fixture->signUp(QStringLiteral("ada@example.com"));
}

HttpAnswer TestServiceFunctions::call(const QByteArray &name, const QByteArray &body)
{
    return m_fixture->send("POST", "/functions/v1/" + name, body, jsonType, m_account.accessToken);
}

void TestServiceFunctions::findsPaletteRolesAndColourAnalysis()
{
    const QJsonObject dark = ImageAnalysis::analyze(darkDashboard());
    const QList<QPair<QString, QString>> darkPalette = palette(dark);
    QCOMPARE(darkPalette.first(), (QPair<QString, QString>{"#111827", "background"}));
    for (const auto &expected : {QPair<QString, QString>{"#1F2937", "surface"}, {"#F9FAFB", "text"},
                                 {"#6366F1", "primary"}, {"#F59E0B", "accent"}})
        QVERIFY2(darkPalette.contains(expected), qPrintable(expected.first + " " + expected.second));
    const QJsonObject analysis = dark["colorAnalysis"].toObject();
    QCOMPARE(analysis["lightness"].toString(), "dark");
    QCOMPARE(analysis["contrastLevel"].toString(), "high");
    QCOMPARE(analysis["dominantPalette"].toString(), "cool");
    QCOMPARE(analysis["saturationProfile"].toString(), "muted with one vivid accent");
    QCOMPARE(analysis["textBackgroundPairs"][0].toObject(),
             (QJsonObject{{"text", "#F9FAFB"}, {"bg", "#111827"}, {"contrast", 17.0}}));
    const QStringList tags = dark["suggestedTags"].toVariant().toStringList();
    QVERIFY2(tags.contains("dark-mode") && tags.contains("cool-palette") && tags.contains("high-contrast"),
             qPrintable(tags.join(',')));
    // Nothing the pixels cannot tell is made up.
    for (const char *key : {"suggestedName", "suggestedCategory", "fontSize", "typography", "visibleText", "productCategory"})
        QVERIFY2(!dark.contains(QLatin1String(key)), key);
    QCOMPARE(ImageAnalysis::analyze(darkDashboard()), dark);

    const QJsonObject light = ImageAnalysis::analyze(lightPhone());
    QCOMPARE(palette(light).mid(0, 2),
             (QList<QPair<QString, QString>>{{"#FFFFFF", "background"}, {"#111111", "text"}}));
    QVERIFY(palette(light).contains(QPair<QString, QString>("#E11D48", "primary")));
    QCOMPARE(light["colorAnalysis"]["lightness"].toString(), "light");
    QCOMPARE(light["colorAnalysis"]["dominantPalette"].toString(), "warm");
    QCOMPARE(light["designIdentity"].toObject(), (QJsonObject{{"platform", "ios"}}));
}

void TestServiceFunctions::guessesAspectAndPlatformFromSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("deviceClass");
    QTest::newRow("laptop") << QSize(1440, 900) << "16:10" << "unknown" << "desktop";
    QTest::newRow("retina laptop") << QSize(2880, 1800) << "16:10" << "unknown" << "desktop";
    QTest::newRow("full hd") << QSize(1920, 1080) << "16:9" << "unknown" << "desktop";
    QTest::newRow("ultra-wide") << QSize(2560, 1080) << "21:9" << "unknown" << "desktop";
    QTest::newRow("iphone points") << QSize(390, 844) << "9:19.5" << "ios_app" << "phone";
    QTest::newRow("iphone pixels") << QSize(1179, 2556) << "9:19.5" << "ios_app" << "phone";
    QTest::newRow("iphone sideways") << QSize(844, 390) << "19.5:9" << "ios_app" << "phone";
    QTest::newRow("android") << QSize(1080, 2400) << "9:20" << "android_app" << "phone";
    QTest::newRow("other phone") << QSize(500, 1000) << "1:2" << "unknown" << "phone";
    QTest::newRow("ipad") << QSize(2048, 2732) << "3:4" << "unknown" << "tablet";
    QTest::newRow("a cut-out card") << QSize(600, 400) << "3:2" << "unknown" << "unknown";
}

void TestServiceFunctions::guessesAspectAndPlatformFromSize()
{
    QFETCH(QSize, size);
    QTEST(ImageAnalysis::aspectRatio(size), "aspect");
    const ImageAnalysis::PlatformGuess guess = ImageAnalysis::guessPlatform(size);
    QTEST(guess.platform, "platform");
    QTEST(guess.deviceClass, "deviceClass");
}

void TestServiceFunctions::answersTheAppsExtractionRequest()
{
    const HttpAnswer answer = call("analyze-image", requestBody(png(darkDashboard())));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("Content-Type"), "application/json; charset=utf-8");
    QCOMPARE(answer.json()["source"].toString(), "local");
    // Read exactly as the app reads a reply of this function.
    const std::expected<DesignTokens, VisionError> tokens = VisionService::decodeAnalysis(answer.json()["content"].toString());
    QVERIFY(tokens.has_value());
    QCOMPARE(tokens->colors.first().hex, "#111827");
    QCOMPARE(tokens->colors.first().role, "background");
    QCOMPARE(tokens->suggestedPlatform, QStringLiteral("unknown"));
    QVERIFY(tokens->colorAnalysis && tokens->colorAnalysis->textBackgroundPairs);
    QCOMPARE(tokens->composition->density, QStringLiteral("balanced"));
    QCOMPARE(tokens->imageMeta->aspectRatio, QStringLiteral("16:10"));
    QCOMPARE(tokens->imageMeta->deviceClass, QStringLiteral("desktop"));
    QCOMPARE(tokens->imageMeta->orientation, QStringLiteral("landscape"));
}

void TestServiceFunctions::refusesPicturesItCannotRead_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString sendAsJson = QStringLiteral("Send the picture as base64_image in a JSON object.");
    QTest::newRow("not json") << QByteArray("picture") << 400 << sendAsJson;
    QTest::newRow("no picture") << QByteArray(R"({"image":"iVBOR"})") << 400 << sendAsJson;
    QTest::newRow("not base64") << QByteArray(R"({"base64_image":"@@@@"})") << 400 << "The picture is not valid Base64.";
    QTest::newRow("not a picture") << requestBody("just some words, no pixels") << 415
                                   << "This is not a PNG, JPEG, WebP, GIF or BMP picture.";
    const QByteArray whole = png(lightPhone());
    QTest::newRow("cut short") << requestBody(whole.left(whole.size() / 2)) << 422
                               << "The picture could not be read: it is damaged or cut short.";
    QImage huge(2500, 2000, QImage::Format_RGB32);
    huge.fill(Qt::white);
    QTest::newRow("too many pixels") << requestBody(png(huge)) << 413 << "The picture has more than 4 million pixels.";
    QTest::newRow("too many bytes") << requestBody(QByteArray(1024 * 1024 + 10, 'x')) << 413
                                    << "The picture is larger than 1 MB.";
}

void TestServiceFunctions::refusesPicturesItCannotRead()
{
    QFETCH(QByteArray, body);
    const HttpAnswer answer = call("analyze-image", body);
    QTEST(answer.status, "status");
    QTEST(QString::fromUtf8(answer.body), "message");
    QCOMPARE(answer.header("Content-Type"), "text/plain; charset=utf-8");
}

void TestServiceFunctions::servesSignedInCallersOnly()
{
    const QByteArray body = requestBody(png(lightPhone()));
    const HttpAnswer anonymous = m_fixture->send("POST", "/functions/v1/analyze-image", body, jsonType, m_fixture->anonKey());
    QCOMPARE(anonymous.status, 401);
    QCOMPARE(anonymous.body, "Sign in to use this function.");
    const HttpAnswer noKey = m_fixture->send("POST", "/functions/v1/analyze-image", body, jsonType, m_account.accessToken, false);
    QCOMPARE(noKey.status, 401);
    const HttpAnswer unknown = call("make-coffee", "{}");
    QCOMPARE(unknown.status, 404);
    QCOMPARE(QString::fromUtf8(unknown.body), QStringLiteral("No function is named “make-coffee”."));
}

QTEST_GUILESS_MAIN(TestServiceFunctions)
#include "tst_servicefunctions.moc"
