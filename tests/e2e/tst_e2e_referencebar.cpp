// The reference bar, its edit sheet, the annotations page and the agent's tool against the real
// local service (in-process, demo community included): saving and unsaving a demo design from
// its page, a note on it listed on the annotations page, the copied prompt's id answered by
// "get_motion_reference" with the caller's notes only; the owner's edit sheet writing only the
// changed columns of a design and deleting it.

#include "Analytics.h"
#include "AnnotationsPageModel.h"
#include "BackendClient.h"
#include "CloudSyncService.h"
#include "LibraryNotifications.h"
#include "LibraryStore.h"
#include "McpTestClient.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingPasteboard.h"
#include "ReferenceBarController.h"
#include "ReferenceEditModel.h"
#include "ReferenceStore.h"
#include "SavedSamplesService.h"
#include "ServiceFixture.h"
#include "UserDefaults.h"
#include "UuidText.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

} // namespace

class TestE2EReferenceBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
        QVERIFY(await(m_fixture->service->seedDemoCommunity()));
        Analytics::setClient(m_analytics);
    }
    void cleanup()
    {
        Analytics::setClient(nullptr);
        m_fixture.reset();
    }

    void savesAnnotatesAndHandsADesignToAnAgent();
    void editsAndDeletesOwnDesign();

private:
    std::unique_ptr<BackendClient> signIn(const QString &email)
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = m_fixture->url();
        endpoints.backendAnonKey = m_fixture->anonKey();
        endpoints.webHost = m_fixture->url();
        BackendOptions options;
        options.clock = &m_fixture->clock;
        auto client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
        const bool signedIn = await(client->auth()->signIn(email, QStringLiteral("secret-pass"))).has_value();
        if (!signedIn)
            qWarning("sign-in failed for %s", qPrintable(email));
        return client;
    }
    QJsonArray rows(const QByteArray &query, const ServiceFixture::Account &account)
    {
        return m_fixture->rest("GET", query, &account).json().toArray();
    }

    std::unique_ptr<ServiceFixture> m_fixture;
    std::shared_ptr<RecordingAnalyticsClient> m_analytics = std::make_shared<RecordingAnalyticsClient>();
    QNetworkAccessManager m_network;
    QTemporaryDir m_dir;
};

void TestE2EReferenceBar::savesAnnotatesAndHandsADesignToAnAgent()
{
    const ServiceFixture::Account ada = m_fixture->signUp("ada@example.com", "secret-pass", "ada");
    const ServiceFixture::Account bob = m_fixture->signUp("bob@example.com", "secret-pass", "bob");
    std::unique_ptr<BackendClient> client = signIn("ada@example.com");

    // A public demo design by someone else.
    const QJsonArray demo = rows("samples?select=id,name&is_public=eq.true&order=created_at&limit=1", ada);
    QCOMPARE(demo.size(), 1);
    const QUuid design = *UuidText::parse(demo[0]["id"].toString());
    const QString designName = demo[0]["name"].toString();
    const QByteArray savesOfAda = "saves?select=sample_id&user_id=eq." + ada.id.toLatin1();

    // Save, then unsave, from the reference bar.
    NotificationCenter notifications;
    SavedSamplesService saves(*client, notifications);
    ReferenceEntry entry;
    entry.id = design;
    entry.name = QStringLiteral("Demo");
    entry.origin = QStringLiteral("Discover");
    ReferenceStore store(entry, ReferenceStore::Services{client.get(), {&m_network, m_fixture->url()}});
    await(store.load());
    QVERIFY(store.hasDetail());
    ReferenceBarController bar;
    bar.setStore(&store);
    bar.setProperty("savedSamplesService", QVariant::fromValue(&saves));
    QCOMPARE(bar.primaryTitle(), "Save");
    await(bar.toggleSave());
    QCOMPARE(bar.primaryTitle(), "Saved");
    QCOMPARE(rows(savesOfAda, ada), (QJsonArray{QJsonObject{{"sample_id", UuidText::lower(design)}}}));
    QCOMPARE(m_analytics->captures().last().event, "sample_saved");
    await(bar.toggleSave());
    QCOMPARE(bar.primaryTitle(), "Save");
    QCOMPARE(rows(savesOfAda, ada), QJsonArray());

    // A pinned note on it, listed on the annotations page.
    const QJsonObject note{{"user_id", ada.id}, {"sample_id", UuidText::lower(design)}, {"body", "The hierarchy of the prices"},
                           {"x", 0.4}, {"y", 0.6}};
    QCOMPARE(m_fixture->rest("POST", "vorla_design_annotations", &ada, QJsonDocument(note).toJson()).status, 201);
    AnnotationsPageModel page(
        AnnotationsPageModel::Services{client.get(), &m_fixture->clock, &notifications, m_fixture->url(), m_fixture->url()});
    page.setUsername(QStringLiteral("ada"));
    await(page.load());
    QVERIFY(!page.loadFailed());
    QCOMPARE(page.designs().size(), 1);
    QCOMPARE(page.designs().first().id, design);
    QCOMPARE(page.designs().first().name, designName);
    QVERIFY(page.designs().first().available);
    QVERIFY(page.designs().first().notes.first().hasPin);
    QCOMPARE(page.headline(), "1 note on 1 design. The strongest signal in your profile.");

    // The copied prompt names the design; the agent's tool answers for that id with Ada's note.
    RecordingPasteboard pasteboard;
    page.copyPrompt(UuidText::upper(design));
    QCOMPARE(pasteboard.texts().size(), 1);
    const QRegularExpressionMatch named = QRegularExpression("sample ID: ([0-9a-f-]{36});").match(pasteboard.texts().first());
    QVERIFY(named.hasMatch());
    McpTestClient agent(*m_fixture, ada.accessToken);
    QVERIFY(agent.connect());
    const QJsonObject answer = agent.callTool("get_motion_reference", {{"sample_id", named.captured(1)}});
    QCOMPARE(answer["isError"].toBool(), false);
    const QJsonObject reference = answer["structuredContent"].toObject();
    QCOMPARE(reference["name"].toString(), designName);
    const QJsonArray notes = reference["annotations"].toArray();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes[0]["body"].toString(), "The hierarchy of the prices");
    QCOMPARE(notes[0]["x"].toDouble(), 0.4);

    // Another account sees the design, never Ada's notes.
    McpTestClient otherAgent(*m_fixture, bob.accessToken);
    QVERIFY(otherAgent.connect());
    const QJsonObject bobs = otherAgent.callTool("get_motion_reference", {{"sample_id", named.captured(1)}});
    QCOMPARE(bobs["structuredContent"]["name"].toString(), designName);
    QCOMPARE(bobs["structuredContent"]["annotations"].toArray(), QJsonArray());
}

void TestE2EReferenceBar::editsAndDeletesOwnDesign()
{
    const ServiceFixture::Account ana = m_fixture->signUp("ana@example.com", "secret-pass", "ana");
    const QString sampleID = UuidText::lower(QUuid::createUuid());
    const QJsonObject row{{"id", sampleID}, {"user_id", ana.id}, {"name", "Warm landing"}, {"category_name", "Layout"},
                          {"tags_raw", "[\"Minimal\", \"Dark UI\"]"}};
    QCOMPARE(m_fixture->rest("POST", "samples", &ana, QJsonDocument(row).toJson()).status, 201);
    const QByteArray stored = "samples?select=name,tags_raw,is_archived,note&id=eq." + sampleID.toLatin1();

    std::unique_ptr<BackendClient> client = signIn("ana@example.com");
    UserDefaults defaults(m_dir.filePath(QStringLiteral("defaults.json")));
    NotificationCenter notifications;
    LibraryStore library;
    CloudSyncService sync(*client, m_fixture->clock, defaults, notifications);
    sync.setLibraryStore(&library);
    Sample design;
    design.id = *UuidText::parse(sampleID);
    design.name = QStringLiteral("Warm landing");
    design.categoryName = QStringLiteral("Layout");
    design.tagsRaw = QStringLiteral("[\"Minimal\", \"Dark UI\"]");
    design.createdAt = m_fixture->clock.now();
    design.updatedAt = design.createdAt;
    library.setSamples({design});

    ReferenceEditModel sheet;
    sheet.setProperty("libraryStore", QVariant::fromValue(&library));
    sheet.setProperty("cloudSync", QVariant::fromValue(&sync));
    sheet.setNotifications(&notifications);
    sheet.setSampleID(sampleID.toUpper());
    sheet.load();
    QCOMPARE(sheet.tags(), (QStringList{"minimal", "dark ui"}));
    QVERIFY(!sheet.canSave());

    // A new name: only the name is written, the stored tags stay as they were.
    sheet.setName(QStringLiteral(" Warm landing v2 "));
    QSignalSpy saved(&sheet, &ReferenceEditModel::saved);
    await(sheet.performSave(false));
    QCOMPARE(sheet.error(), QString());
    QCOMPARE(saved.size(), 1);
    QCOMPARE(rows(stored, ana),
             (QJsonArray{QJsonObject{{"name", "Warm landing v2"}, {"tags_raw", "[\"Minimal\", \"Dark UI\"]"},
                                     {"is_archived", false}, {"note", QJsonValue()}}}));

    // The last tags removed: written as null.
    sheet.removeTag(QStringLiteral("minimal"));
    sheet.removeTag(QStringLiteral("dark ui"));
    await(sheet.performSave(false));
    QVERIFY(rows(stored, ana).at(0).toObject().value("tags_raw").isNull());

    // Deleted: the row goes and the reference page is asked to close.
    int closed = 0;
    notifications.observe(LibraryNotifications::closeReferenceEntry, &sheet, [&closed](const QVariant &) { ++closed; });
    await(sheet.performDelete());
    QCOMPARE(sheet.error(), QString());
    QCOMPARE(rows(stored, ana), QJsonArray());
    QCOMPARE(closed, 1);
    QVERIFY(library.samples().isEmpty());
}

QTEST_MAIN(TestE2EReferenceBar)
#include "tst_e2e_referencebar.moc"
