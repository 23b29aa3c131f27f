// The edge functions of the local service: the design analysis that answers the app's
// extraction request, and the refusals of pictures it cannot or must not read.

#include "DemoCommunity.h"
#include "FakeBackend.h"
#include "ImageAnalysis.h"
#include "InterviewTemplates.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"
#include "VisionService.h"
#include "VorlaProfileSignals.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QCoroTask>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The nice value of each of this process's threads named `name`.
QList<int> niceOfThreadsNamed(const QByteArray &name)
{
    QList<int> values;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, id_t(task.toInt()));
        if (errno == 0)
            values.append(nice);
    }
    return values;
}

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

// Words as a screen draws small text with sub-pixel anti-aliasing: each stem one pixel of
// `ink`, an orange fringe on its left and a blue one on its right (how LCD text looks when
// captured), with thin cross-strokes. The fringes are the only coloured pixels.
void subpixelText(QImage &image, const QRect &area, QRgb ink, QRgb leftFringe, QRgb rightFringe)
{
    for (int line = 0; line * 18 + 12 < area.height(); ++line) {
        const int top = area.y() + line * 18;
        for (int x = area.x(); x + 4 < area.right() - (line % 4) * 60; x += 5) {
            if ((x / 5) % 7 == 6)
                continue; // a space between words
            for (int y = top; y < top + 11; ++y) {
                image.setPixel(x, y, leftFringe);
                image.setPixel(x + 1, y, ink);
                image.setPixel(x + 2, y, rightFringe);
            }
            image.setPixel(x + 3, top + ((x / 5) % 2 ? 0 : 10), ink);
        }
    }
}

// A grey documentation page full of sub-pixel text: a neutral design.
QImage greyTextPage()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor("#F3F4F6"));
    subpixelText(image, QRect(40, 40, 1120, 720), qRgb(0x33, 0x33, 0x33), qRgb(0xB8, 0x5A, 0x1C), qRgb(0x2C, 0x6C, 0xD8));
    return image;
}

// The same on a dark page with light text.
QImage darkTextPage()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor("#1E1E1E"));
    subpixelText(image, QRect(40, 40, 1120, 720), qRgb(0xE0, 0xE0, 0xE0), qRgb(0x5C, 0x9E, 0xF0), qRgb(0xF0, 0x9A, 0x48));
    return image;
}

QList<QPair<QString, QString>> palette(const QJsonObject &tokens)
{
    QList<QPair<QString, QString>> entries;
    for (const QJsonValue &entry : tokens.value("colors").toArray())
        entries.append({entry["hex"].toString(), entry["role"].toString()});
    return entries;
}

// A service whose model is "llava" on the fake `model` server, with a key.
ServiceOptions modelOptions(const FakeBackend &model)
{
    ServiceOptions options;
    options.modelUrl = QUrl(model.url().toString() + "/v1/");
    options.modelKey = QStringLiteral("sk-test-secret");
    options.modelName = QStringLiteral("llava");
    return options;
}

const QStringList &interviewAnswers()
{
    static const QStringList texts{"Helps people pay quickly.",
                                   "The summary card is clear and the total stands out with strong contrast and hierarchy.",
                                   "Tighten the spacing.", "Keep the single button."};
    return texts;
}

// An interview of `account` on a design named "Checkout", with the four answers when `answered`.
QString addInterview(ServiceFixture &fixture, const ServiceFixture::Account &account, bool answered = true)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QJsonObject interview{{"id", id}, {"user_id", account.id}, {"client_platform", "macos"}, {"status", "in_progress"},
                                {"verdict", "ship_with_tweaks"}, {"verdict_note", ""},
                                {"image_metadata", QJsonObject{{"name", "Checkout"}, {"screenshot_path", "a/b.png"}}}};
    if (fixture.rest("POST", "vorla_interviews", &account, QJsonDocument(interview).toJson()).status != 201)
        return {};
    const QStringList roles{"intent", "positive", "counterfactual", "restraint"};
    for (int i = 0; answered && i < roles.size(); ++i) {
        const QJsonObject turn{{"interview_id", id}, {"user_id", account.id}, {"turn_index", i}, {"turn_role", roles[i]},
                               {"ai_prompt_text", "?"}, {"user_text", interviewAnswers()[i]}};
        if (fixture.rest("POST", "vorla_interview_turns", &account, QJsonDocument(turn).toJson()).status != 201)
            return {};
    }
    return id;
}

QJsonObject followupBody(const QString &interviewId, const QString &role, const QString &text)
{
    return {{"interview_id", interviewId}, {"turn_role", role}, {"user_text", text}, {"want_audio", false},
            {"prior_turns", QJsonArray{QJsonObject{{"role", "intent"}, {"prompt", "What is it for?"}, {"response", "Paying."}}}},
            {"design_context", QJsonObject{{"name", "Checkout"}, {"platform", "web"}}}};
}

} // namespace

class TestServiceFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void findsPaletteRolesAndColourAnalysis();
    void textFringesAreNotColours_data();
    void textFringesAreNotColours();
    void guessesAspectAndPlatformFromSize_data();
    void guessesAspectAndPlatformFromSize();
    void answersTheAppsExtractionRequest();
    void refusesPicturesItCannotRead_data();
    void refusesPicturesItCannotRead();
    void servesSignedInCallersOnly();
    void writesTheProfileFromTemplates();
    void judgmentFunctionsWorkOnTheCallersInterview();
    void judgmentSummaryReadsAsSentences_data();
    void judgmentSummaryReadsAsSentences();
    void seedsADemoCommunityOnce();
    void forwardsToAModelAndFallsBackToTheLocalAnalysis();
    void judgmentFunctionsAskTheModelFirst_data();
    void judgmentFunctionsAskTheModelFirst();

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

void TestServiceFunctions::textFringesAreNotColours_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lightness");
    QTest::newRow("grey page") << greyTextPage() << "#F3F4F6" << "#333333" << "light";
    QTest::newRow("dark page") << darkTextPage() << "#1E1E1E" << "#E0E0E0" << "dark";
}

// Sub-pixel text leaves orange and blue fringes beside every stem: they are how text is drawn,
// not colours of the design. A neutral page gets a neutral palette and no temperature tag; a
// real coloured button on the same page still comes out exact.
void TestServiceFunctions::textFringesAreNotColours()
{
    QFETCH(QImage, image);
    QFETCH(QString, background);
    QFETCH(QString, text);
    QFETCH(QString, lightness);
    const QJsonObject tokens = ImageAnalysis::analyze(image);
    const QList<QPair<QString, QString>> colors = palette(tokens);
    QCOMPARE(colors.mid(0, 2), (QList<QPair<QString, QString>>{{background, "background"}, {text, "text"}}));
    for (const auto &[hex, role] : colors) {
        QVERIFY2(role != "primary" && role != "secondary" && role != "accent", qPrintable(hex + " " + role));
        const QColor color(hex);
        QVERIFY2(std::max({color.red(), color.green(), color.blue()}) - std::min({color.red(), color.green(), color.blue()}) < 20,
                 qPrintable(hex + " " + role));
    }
    const QJsonObject analysis = tokens["colorAnalysis"].toObject();
    QCOMPARE(analysis["dominantPalette"].toString(), "neutral");
    QCOMPARE(analysis["saturationProfile"].toString(), "neutral");
    QCOMPARE(analysis["lightness"].toString(), lightness);
    const QStringList tags = tokens["suggestedTags"].toVariant().toStringList();
    QVERIFY2(!tags.contains("cool-palette") && !tags.contains("warm-palette"), qPrintable(tags.join(',')));
    QVERIFY2(tags.contains("monochrome"), qPrintable(tags.join(',')));

    // A button in the design's own colour, on the same page: that colour, exactly, is primary.
    QImage withButton = image;
    QPainter painter(&withButton);
    painter.fillRect(40, 700, 200, 48, QColor("#2563EB"));
    painter.end();
    const QList<QPair<QString, QString>> buttoned = palette(ImageAnalysis::analyze(withButton));
    QVERIFY2(buttoned.contains(QPair<QString, QString>("#2563EB", "primary")), qPrintable(buttoned.first().first));
    for (const auto &[hex, role] : buttoned)
        QVERIFY2(role != "secondary" && role != "accent", qPrintable(hex + " " + role));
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

void TestServiceFunctions::writesTheProfileFromTemplates()
{
    const QJsonObject body{
        {"samples",
         QJsonArray{QJsonObject{{"name", "Board"}, {"category", "Dashboard"}, {"tags", QJsonArray{"dark-mode", "minimal"}},
                                {"colors", "#111827 (background), #F9FAFB (text), #6366F1 (primary)"}, {"borderRadius", "12"},
                                {"padding", "24"}, {"fontWeight", "400"}, {"isFavorite", true}, {"platform", "website"}},
                    QJsonObject{{"name", "Launch"}, {"category", "Landing"}, {"tags", QJsonArray{"dark-mode", "minimal"}},
                                {"colors", "#0B0B0F (background), #22D3EE (accent)"}, {"borderRadius", "16"},
                                {"padding", "32 48"}, {"fontWeight", "500"}, {"isFavorite", false}, {"platform", "ios_app"}}}},
        {"ratings_summary",
         QJsonObject{{"total", 10}, {"loved_count", 6}, {"disliked_count", 3}, {"neutral_count", 1},
                     {"loved_patterns", "mostly Dashboard designs; dark backgrounds"},
                     {"disliked_patterns", "light backgrounds; sharp corners"}, {"neutral_patterns", "none"}}},
        {"portfolio_summary", QJsonObject{{"items", QJsonArray{QJsonObject{{"name", "Own app"}}}}}},
        {"scoped_categories", QJsonArray{"Dashboard", "Portfolio"}}};
    const HttpAnswer answer = call("synthesize-profile", QJsonDocument(body).toJson());
    QCOMPARE(answer.status, 200);
    const QJsonObject reply = answer.json().toObject();
    QCOMPARE(reply["content"].toString(),
             "Across the designs you saved, you gravitate toward dark interfaces with a cool palette with vivid "
             "accents. Type tends to feel light and understated. Layouts lean airy, with generous room around the content. "
             "Corners are mostly softly rounded. Recurring threads: dark mode and minimal. Your collection spans iOS apps and "
             "websites, and the same sensibility carries across them. The designs you loved while rating showed Dashboard "
             "designs; dark backgrounds. Your own work points the same way and weighs as a strong signal of what you build. "
             "Overall vibe: moody and energetic.");
    // Written in the second person already: the app's rewrite of a model's "they" has nothing to change.
    QCOMPARE(VorlaProfileSignals::parseProfileText(reply["content"].toString()).text, reply["content"].toString());
    QCOMPARE(reply["anti_preferences"].toString(),
             "- You steer away from light backgrounds\n- You steer away from sharp corners\n"
             "- You disliked 3 of 10 rated designs; treat these as soft signals");
    // Only categories with saved designs get a profile of their own.
    QCOMPARE(reply["scoped_profiles"].toObject(),
             (QJsonObject{{"Dashboard", "For Dashboard designs, you lean toward dark interfaces with a cool palette with vivid "
                                        "accents. Type tends to feel light and understated. Layouts lean airy, with generous room "
                                        "around the content."}}));

    const HttpAnswer nothing = call("synthesize-profile", "{\"samples\":[]}");
    QCOMPARE(nothing.status, 422);
    QCOMPARE(QString::fromUtf8(nothing.body), "Save or rate a few designs first: there is nothing to describe yet.");
    QCOMPARE(call("synthesize-profile", "[1]").status, 400);
}

void TestServiceFunctions::judgmentFunctionsWorkOnTheCallersInterview()
{
    const QString id = addInterview(*m_fixture, m_account);
    const QStringList texts = interviewAnswers();
    const auto followup = [&](const QString &role, const QString &text) {
        return call("vorla-interview-followup", QJsonDocument(followupBody(id, role, text)).toJson());
    };
    QCOMPARE(followup("counterfactual", texts[2]).json().toObject(),
             (QJsonObject{{"followup_text", "What would the screen gain from that change, and what might it cost?"},
                          {"should_followup", true}, {"model", "vorla-local-templates"}}));
    QCOMPARE(followup("positive", texts[1]).json().toObject(),
             (QJsonObject{{"followup_text", QJsonValue::Null}, {"should_followup", false}, {"model", "vorla-local-templates"}}));

    const QByteArray summarize = QJsonDocument(QJsonObject{{"interview_id", id}}).toJson();
    const ServiceFixture::Account other = m_fixture->signUp(QStringLiteral("grace@example.com"));
    const HttpAnswer foreign = m_fixture->send("POST", "/functions/v1/vorla-interview-summarize", summarize, jsonType, other.accessToken);
    QCOMPARE(foreign.status, 404);
    QCOMPARE(QString::fromUtf8(foreign.body), "No interview of yours has this id.");

    QCOMPARE(call("vorla-interview-summarize", summarize).json().toObject(), (QJsonObject{{"empty", false}}));
    const QJsonObject row = m_fixture
                                ->rest("GET",
                                       "vorla_interviews?select=status,summary_text,judgment_insight,critique_tags,"
                                       "structured_critique,completed_at&id=eq." + id.toLatin1(),
                                       &m_account)
                                .json()[0]
                                .toObject();
    QCOMPARE(row["status"].toString(), "completed");
    QVERIFY(!row["completed_at"].toString().isEmpty());
    QCOMPARE(row["summary_text"].toString(), "You judged “Checkout”: Ship with tweaks. You read its purpose as: Helps people pay quickly.");
    QCOMPARE(row["judgment_insight"].toString(), "You wrote most about what works: your eye goes to strengths first.");
    QCOMPARE(row["critique_tags"].toArray(), (QJsonArray{"hierarchy", "color", "spacing", "navigation"}));
    QCOMPARE(row["structured_critique"].toObject(),
             (QJsonObject{{"what_worked", texts[1]}, {"what_to_change", texts[2]}, {"what_to_protect", texts[3]}}));

    const QString empty = addInterview(*m_fixture, m_account, false);
    QCOMPARE(call("vorla-interview-summarize", QJsonDocument(QJsonObject{{"interview_id", empty}}).toJson()).json().toObject(),
             (QJsonObject{{"empty", true}}));
}

// The templates' summary: sentences that end before the next begins, and the tip to tie
// points to the screen only where a short answer pins nothing.
void TestServiceFunctions::judgmentSummaryReadsAsSentences_data()
{
    QTest::addColumn<QString>("intent");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("pinned");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("coaching");
    const QString tip = QStringLiteral("Next time, tie each point to one element on the screen — it makes the critique easier to act on.");
    const QString keep = QStringLiteral("Keep naming the element behind each point: it makes your critique easy to act on.");
    QTest::newRow("no stops, nothing pinned")
        << "Get people to the home screen" << "Calmer header" << QStringList()
        << "You judged “Checkout”: Ship with tweaks. You read its purpose as: Get people to the home screen. Your note: Calmer header."
        << tip;
    QTest::newRow("own stops, every answer pinned")
        << "Pay quickly! Then leave." << "Fix the back link…" << QStringList{"intent", "positive", "counterfactual", "restraint"}
        << "You judged “Checkout”: Ship with tweaks. You read its purpose as: Pay quickly! Your note: Fix the back link…" << keep;
    QTest::newRow("a trailing comma, one short answer without a pin")
        << "Show the total," << "" << QStringList{"intent", "positive", "counterfactual"}
        << "You judged “Checkout”: Ship with tweaks. You read its purpose as: Show the total." << tip;
}

void TestServiceFunctions::judgmentSummaryReadsAsSentences()
{
    QFETCH(QString, intent);
    QFETCH(QString, note);
    QFETCH(QStringList, pinned);
    QFETCH(QString, summary);
    QFETCH(QString, coaching);
    InterviewTranscript interview;
    interview.verdict = QStringLiteral("ship_with_tweaks");
    interview.verdictNote = note;
    interview.designName = QStringLiteral("Checkout");
    interview.answers = {{"intent", intent}, {"positive", "The total"}, {"counterfactual", "A bigger back link"}, {"restraint", "Calm colours"}};
    interview.pinnedAnswers = QSet<QString>(pinned.cbegin(), pinned.cend());
    const InterviewSummary written = InterviewTemplates::summary(interview);
    QCOMPARE(written.summaryText, summary);
    QCOMPARE(written.coachingLine, coaching);
}

void TestServiceFunctions::seedsADemoCommunityOnce()
{
    QVERIFY(QCoro::waitFor(m_fixture->service->seedDemoCommunity()));
    // Drawn side by side on threads ten nice steps below the service's, which give the CPU to
    // the app starting meanwhile.
    const QList<int> drawers = niceOfThreadsNamed(DemoCommunity::drawingThreadName);
    QVERIFY(!drawers.isEmpty());
    QVERIFY(drawers.size() <= std::max(1, QThread::idealThreadCount()));
    const int serviceNice = getpriority(PRIO_PROCESS, id_t(gettid()));
    for (const int nice : drawers)
        QCOMPARE(nice, std::min(serviceNice + 10, 19));
    QVERIFY(QCoro::waitFor(m_fixture->service->seedDemoCommunity()));
    const auto count = [this](const char *sql) {
        QSqlQuery query = m_fixture->service->database().prepare(QString::fromLatin1(sql));
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    QCOMPARE(count("SELECT count(*) FROM profiles WHERE is_demo = 1 AND display_name LIKE '% (demo)'"), 5);
    QCOMPARE(count("SELECT count(*) FROM samples WHERE is_public = 1"), 20);
    QCOMPARE(count("SELECT count(*) FROM follows"), 10);
    QVERIFY(count("SELECT count(*) FROM design_ratings") >= 20);

    // What the app reads of them: public rows, their pictures, tokens it can decode.
    const QJsonArray rows = m_fixture->rest("GET", "samples?select=name,platform,screenshot_path,tokens_data&is_public=eq.true",
                                            &m_account).json().toArray();
    QCOMPARE(rows.size(), 20);
    for (const QJsonValue &row : rows) {
        const QJsonObject tokens = row["tokens_data"].toObject();
        QVERIFY2(VisionService::decodeAnalysis(QString::fromUtf8(QJsonDocument(tokens).toJson())).has_value(),
                 qPrintable(row["name"].toString()));
        const HttpAnswer picture = m_fixture->storage("GET", "object/public/screenshots/" + row["screenshot_path"].toString().toLatin1(),
                                                      nullptr);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.header("Content-Type"), "image/png");
    }
    // Nobody signs in as a demo person.
    const HttpAnswer signIn = m_fixture->auth("/token?grant_type=password",
                                              QJsonObject{{"email", "mira.demo@demo.vorla.invalid"}, {"password", ""}});
    QCOMPARE(signIn.status, 400);
}

void TestServiceFunctions::forwardsToAModelAndFallsBackToTheLocalAnalysis()
{
    FakeBackend model;
    const QString modelReply = QStringLiteral(R"({"colors":[{"hex":"#101010","role":"background"}],"suggestedName":"Board"})");
    model.enqueue("POST", "/v1/chat/completions",
                  ScriptedResponse::json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", modelReply}}}}}}}));
    model.enqueue("POST", "/v1/chat/completions", ScriptedResponse::error(500, "server_error", "sk-test-secret is overloaded"));
    const QString profileReply = QStringLiteral("Calm and airy.\n---ANTI_PREFERENCES---\n- Loud gradients");
    model.enqueue("POST", "/v1/chat/completions",
                  ScriptedResponse::json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", profileReply}}}}}}}));
    ServiceFixture fixture(modelOptions(model));
    QVERIFY(fixture.start());
    const ServiceFixture::Account account = fixture.signUp(QStringLiteral("ada@example.com"));
    const QByteArray picture = png(lightPhone());

    const HttpAnswer forwarded = fixture.send("POST", "/functions/v1/analyze-image", requestBody(picture), jsonType, account.accessToken);
    QCOMPARE(forwarded.json().toObject(), (QJsonObject{{"content", modelReply}, {"source", "model"}}));
    // The app's own extraction request, with the configured model and key.
    const RecordedRequest sent = model.requests().first();
    QCOMPARE(sent.header("Authorization"), "Bearer sk-test-secret");
    const QJsonObject body = sent.json().toObject();
    QCOMPARE(body["model"].toString(), "llava");
    QCOMPARE(body["messages"][0]["content"][0]["text"].toString(), VisionService::extractionPrompt());
    QCOMPARE(body["messages"][0]["content"][1]["image_url"]["url"].toString(),
             "data:image/png;base64," + QString::fromLatin1(picture.toBase64()));
    QCOMPARE(body["response_format"].toObject(), (QJsonObject{{"type", "json_object"}}));

    const HttpAnswer fallback = fixture.send("POST", "/functions/v1/analyze-image", requestBody(picture), jsonType, account.accessToken);
    QCOMPARE(fallback.status, 200);
    QCOMPARE(fallback.json()["source"].toString(), "local");
    QCOMPARE(fallback.json()["note"].toString(),
             "The model could not analyse this picture (the model server answered 500); these tokens come from the local analysis.");
    QVERIFY(VisionService::decodeAnalysis(fallback.json()["content"].toString()).has_value());
    QVERIFY(!fallback.body.contains("sk-test-secret"));

    const QJsonObject ratings{{"total", 2}, {"loved_count", 1}, {"disliked_count", 1}, {"neutral_count", 0},
                              {"loved_patterns", "dark backgrounds"}, {"disliked_patterns", "sharp corners"}, {"neutral_patterns", "none"}};
    const QJsonObject synthesis{{"samples", QJsonArray{QJsonObject{{"name", "Board"}, {"category", "Dashboard"}, {"colors", "#111827"}}}},
                                {"ratings_summary", ratings}};
    const HttpAnswer profile = fixture.send("POST", "/functions/v1/synthesize-profile", QJsonDocument(synthesis).toJson(), jsonType,
                                            account.accessToken);
    QCOMPARE(profile.json().toObject(),
             (QJsonObject{{"content", "Calm and airy."}, {"anti_preferences", "- Loud gradients"}, {"source", "model"}}));
    // The app's own system prompt for profiles.
    const QJsonObject chat = model.requests().last().json().toObject();
    QCOMPARE(chat["messages"][0]["content"].toString(),
             VisionService::synthesisChatRequest({})["messages"][0]["content"].toString());
    QVERIFY(chat["messages"][1]["content"].toString().contains("- Board (Dashboard) colors: #111827"));
}

void TestServiceFunctions::judgmentFunctionsAskTheModelFirst_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("modelStatus");
    QTest::addColumn<QString>("modelContent");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("summaryText");
    QTest::addColumn<QJsonArray>("tags");

    const QString templateQuestion = QStringLiteral("What would the screen gain from that change, and what might it cost?");
    const QString templateSummary = QStringLiteral("You judged “Checkout”: Ship with tweaks. You read its purpose as: Helps people pay quickly.");
    const QJsonArray templateTags{"hierarchy", "color", "spacing", "navigation"};
    QTest::newRow("follow-up from the model")
        << QByteArray("vorla-interview-followup") << 200
        << R"({"should_followup":true,"followup_text":"  Which gap feels too wide,\nand where?"})"
        << QJsonObject{{"followup_text", "Which gap feels too wide, and where?"}, {"should_followup", true}, {"model", "llava"}}
        << QString() << QJsonArray();
    QTest::newRow("no follow-up, in a code fence")
        << QByteArray("vorla-interview-followup") << 200 << "```json\n{\"should_followup\":false,\"followup_text\":null}\n```"
        << QJsonObject{{"followup_text", QJsonValue::Null}, {"should_followup", false}, {"model", "llava"}} << QString() << QJsonArray();
    QTest::newRow("follow-up, an answer that is no JSON")
        << QByteArray("vorla-interview-followup") << 200 << "Ask about the spacing."
        << QJsonObject{{"followup_text", templateQuestion}, {"should_followup", true}, {"model", "vorla-local-templates"},
                       {"note", "The model could not ask the follow-up (its answer could not be read); this one comes from templates."}}
        << QString() << QJsonArray();
    QTest::newRow("follow-up, the model server fails")
        << QByteArray("vorla-interview-followup") << 500 << QString()
        << QJsonObject{{"followup_text", templateQuestion}, {"should_followup", true}, {"model", "vorla-local-templates"},
                       {"note", "The model could not ask the follow-up (the model server answered 500); this one comes from templates."}}
        << QString() << QJsonArray();
    QTest::newRow("summary from the model")
        << QByteArray("vorla-interview-summarize") << 200
        << R"({"summary_text":"You would ship Checkout after tightening its spacing.","judgment_insight":"You look at strengths first.",)"
           R"("coaching_line":"Name the element behind each point.","critique_tags":["Spacing","hierarchy","spacing"],)"
           R"("structured_critique":{"what_worked":"The total stands out."}})"
        << QJsonObject{{"empty", false}} << "You would ship Checkout after tightening its spacing." << QJsonArray{"spacing", "hierarchy"};
    QTest::newRow("summary without its insight")
        << QByteArray("vorla-interview-summarize") << 200 << R"({"summary_text":"Fine.","coaching_line":"More."})"
        << QJsonObject{{"empty", false},
                       {"note", "The model could not write the summary (its answer could not be read); this one comes from templates."}}
        << templateSummary << templateTags;
    QTest::newRow("summary, the model server fails")
        << QByteArray("vorla-interview-summarize") << 500 << QString()
        << QJsonObject{{"empty", false},
                       {"note", "The model could not write the summary (the model server answered 500); this one comes from templates."}}
        << templateSummary << templateTags;
}

void TestServiceFunctions::judgmentFunctionsAskTheModelFirst()
{
    QFETCH(QByteArray, function);
    QFETCH(int, modelStatus);
    QFETCH(QString, modelContent);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, summaryText);
    QFETCH(QJsonArray, tags);
    FakeBackend model;
    model.enqueue("POST", "/v1/chat/completions",
                  modelStatus == 200
                      ? ScriptedResponse::json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", modelContent}}}}}}})
                      : ScriptedResponse::error(modelStatus, "server_error", "sk-test-secret is overloaded"));
    ServiceFixture fixture(modelOptions(model));
    QVERIFY(fixture.start());
    const ServiceFixture::Account account = fixture.signUp(QStringLiteral("ada@example.com"));
    const QString id = addInterview(fixture, account);
    QVERIFY(!id.isEmpty());

    const QJsonObject body = function == "vorla-interview-followup" ? followupBody(id, "counterfactual", interviewAnswers()[2])
                                                                     : QJsonObject{{"interview_id", id}};
    const HttpAnswer answer = fixture.send("POST", "/functions/v1/" + function, QJsonDocument(body).toJson(), jsonType,
                                           account.accessToken);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json().toObject(), reply);

    // One chat request with the configured model and key, asking for JSON about these answers.
    QCOMPARE(model.requests().size(), 1);
    const RecordedRequest sent = model.requests().first();
    QCOMPARE(sent.header("Authorization"), "Bearer sk-test-secret");
    const QJsonObject chat = sent.json().toObject();
    QCOMPARE(chat["model"].toString(), "llava");
    QCOMPARE(chat["response_format"].toObject(), (QJsonObject{{"type", "json_object"}}));
    QCOMPARE(chat["messages"][0]["role"].toString(), "system");
    QVERIFY(chat["messages"][1]["content"].toString().contains("Tighten the spacing."));
    QVERIFY(chat["messages"][1]["content"].toString().contains("Checkout"));

    if (summaryText.isEmpty())
        return;
    const QJsonObject row = fixture.rest("GET", "vorla_interviews?select=status,summary_text,critique_tags,structured_critique&id=eq."
                                                    + id.toLatin1(), &account).json()[0].toObject();
    QCOMPARE(row["status"].toString(), "completed");
    QCOMPARE(row["summary_text"].toString(), summaryText);
    QCOMPARE(row["critique_tags"].toArray(), tags);
    QCOMPARE(row["structured_critique"]["what_to_change"].toString(), interviewAnswers()[2]);
}

QTEST_GUILESS_MAIN(TestServiceFunctions)
#include "tst_servicefunctions.moc"
