// The main road on one computer, with the app's own services against the real local service
// (in-process on a temporary folder, demo community included): sign up, a design's tokens
// from the local analysis, the save, ten ratings of demo designs, the profile, the skill
// files, and the library back after signing in again.

#include "BackendClient.h"
#include "CloudSyncService.h"
#include "InMemoryKeyStore.h"
#include "KeychainStore.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "RatingService.h"
#include "RatingsAggregator.h"
#include "RemoteSampleRow.h"
#include "SampleSummary.h"
#include "ServiceFixture.h"
#include "SkillsExporter.h"
#include "StorageImageLoader.h"
#include "UserDefaults.h"
#include "UuidText.h"
#include "VisionService.h"
#include "AwaitTask.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

namespace {

// A warm landing page, as an imported picture.
QImage generatedDesign()
{
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor("#FDF6EC"));
    QPainter painter(&image);
    for (int i = 0; i < 6; ++i)
        painter.fillRect(240, 180 + i * 30, 960 - i * 90, 14, QColor("#3F2D20"));
    painter.fillRect(560, 460, 180, 56, QColor("#D97706"));
    painter.fillRect(120, 600, 1200, 220, Qt::white);
    return image;
}

// Whether the rating was stored (an expected value cannot be awaited from a test directly).
QCoro::Task<bool> ratingStored(RatingService &service, RatingSubmission submission)
{
    const auto outcome = co_await service.saveRating(std::move(submission));
    co_return outcome.has_value();
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void walksTheMainRoad();

private:
    std::unique_ptr<BackendClient> makeClient();
    QUuid userId(BackendClient &client) const;

    std::unique_ptr<ServiceFixture> m_fixture;
    QTemporaryDir m_dir;
};

void TestMainRoad::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    QVERIFY(await(m_fixture->service->seedDemoCommunity()));
}

void TestMainRoad::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<BackendClient> TestMainRoad::makeClient()
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    return std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
}

QUuid TestMainRoad::userId(BackendClient &client) const
{
    return UuidText::parse(client.auth()->currentUser()->id).value_or(QUuid());
}

void TestMainRoad::walksTheMainRoad()
{
    // Sign up.
    std::unique_ptr<BackendClient> client = makeClient();
    const auto signedUp = await(client->auth()->signUp(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass")));
    QVERIFY2(signedUp.has_value(), qPrintable(signedUp ? QString() : signedUp.error().message));
    const QUuid user = userId(*client);

    // The imported picture's tokens, from the service's own analysis.
    const QImage picture = generatedDesign();
    VisionService vision(client.get());
    const VisionResult<ExtractionResult> extracted = await(vision.analyzeScreenshot(picture));
    QVERIFY(extracted.has_value());
    QCOMPARE(extracted->tokens.colors.first().hex, "#FDF6EC");
    QCOMPARE(extracted->tokens.colors.first().role, "background");
    QVERIFY(extracted->tokens.suggestedTags.contains(QStringLiteral("warm-palette")));

    // The save: the picture into storage, the row into the table.
    UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults.json")));
    NotificationCenter notifications;
    CloudSyncService sync(*client, m_fixture->clock, defaults, notifications);
    Sample sample;
    sample.id = QUuid::createUuid();
    sample.name = QStringLiteral("Warm landing");
    sample.categoryName = QStringLiteral("Landing Page");
    sample.tokensData = extracted->tokens.toJson().value_or(QByteArray());
    sample.createdAt = m_fixture->clock.now();
    sample.updatedAt = sample.createdAt;
    const auto saved = await(sync.uploadSample(sample, pngOf(picture)));
    QVERIFY(saved.has_value());
    QCOMPARE(saved->screenshotPath, CloudSyncService::screenshotPath(user, sample.id));
    const HttpAnswer stored = m_fixture->storage("GET", "object/public/screenshots/" + saved->screenshotPath->toLatin1(), nullptr);
    QCOMPARE(stored.status, 200);

    // Ten demo designs rated.
    RatingService rating(*client);
    const auto candidates = await(rating.fetchCandidates(10));
    QVERIFY(candidates.has_value());
    QCOMPARE(candidates->size(), 10);
    const QUuid session = QUuid::createUuid();
    for (int i = 0; i < 10; ++i) {
        RatingSubmission submission{QUuid::createUuid(), user, candidates->at(i).id, i % 3 == 0 ? -1 : 1, session, i,
                                    m_fixture->clock.now(), m_fixture->clock.now()};
        QVERIFY(await(ratingStored(rating, submission)));
    }
    QCOMPARE(await(rating.fetchRatingCount()).value_or(0), 10);

    // The profile, from the saved design and the ratings.
    const auto summary = await(RatingsAggregator(*client).fetchSummary());
    QVERIFY(summary.has_value() && summary->has_value());
    QCOMPARE((*summary)->total, 10);
    ProfileSynthesisInput input;
    input.samples = {SampleSummary::fromSample(*saved)};
    input.ratingsSummary = **summary;
    const auto profile = await(vision.synthesizeProfile(input, std::nullopt));
    QVERIFY(profile.has_value());
    QVERIFY2(profile->profileText.startsWith("Across the designs you saved, you gravitate toward light interfaces"),
             qPrintable(profile->profileText));
    QVERIFY(profile->antiPreferences.has_value());

    // The skill files, in this test's own home folder.
    SkillsExporter::Environment environment;
    environment.backend = [&client] { return client.get(); };
    environment.currentUserId = [&client] { return client->auth()->currentUser()->id; };
    auto keys = std::make_shared<InMemoryKeyStore>();
    environment.keychain = [keys] { return KeychainStore(keys); };
    StorageImageLoader loader;
    environment.fetchImageData = [&loader](QUrl url) { return loader.fetchData(std::move(url)); };
    environment.clock = &m_fixture->clock;
    SkillsExporter exporter(environment);
    VorlaExportConfig config;
    config.antiPreferences = profile->antiPreferences;
    await(exporter.exportSkills({*saved}, profile->profileText, {}, config, QStringLiteral("vsk_test")));
    QFile skill(QDir::home().filePath(QStringLiteral(".claude/skills/vorla/SKILL.md")));
    QVERIFY(skill.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(skill.readAll());
    QVERIFY(document.contains(profile->profileText));
    QVERIFY(document.contains(QStringLiteral("Warm landing")));

    // Signed out and in again elsewhere: the library comes back from the service.
    QVERIFY(await(client->auth()->signOut()).has_value());
    std::unique_ptr<BackendClient> again = makeClient();
    QVERIFY(await(again->auth()->signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret-pass"))).has_value());
    // As the sync run reads the library.
    const BackendResult page = await(again->from(QStringLiteral("samples"))
                                         .select(RemoteSampleRow::selectColumns())
                                         .eq(QStringLiteral("user_id"), UuidText::upper(user))
                                         .order(QStringLiteral("id"))
                                         .execute());
    QVERIFY(page.has_value());
    QList<Sample> library;
    for (const QJsonValue &row : page->rows)
        library.append(RemoteSampleRow::decode(row)->toSample(m_fixture->clock.now()));
    QCOMPARE(library.size(), 1);
    QCOMPARE(library.first().id, sample.id);
    QCOMPARE(library.first().name, "Warm landing");
    const auto hexes = [](const QList<ColorToken> &colors) {
        QStringList list;
        for (const ColorToken &color : colors)
            list.append(color.hex + u' ' + color.role);
        return list;
    };
    QCOMPARE(hexes(DesignTokens::fromJsonOrEmpty(library.first().tokensData).colors), hexes(extracted->tokens.colors));
}

QTEST_MAIN(TestMainRoad)
#include "tst_e2e_mainroad.moc"
