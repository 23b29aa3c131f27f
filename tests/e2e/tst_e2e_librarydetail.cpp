// A design edited in its detail editor against the real local service (in-process on a
// temporary folder): name, tags and note saved, made public and its share link opened, taken
// out of a collection, deleted; another account can neither change nor delete it.

#include "BackendClient.h"
#include "CloudSyncService.h"
#include "CollectionService.h"
#include "LibraryStore.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "SampleDetailEditor.h"
#include "ServiceFixture.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// One signed-in account with the app's services on its own library.
struct Device
{
    Device(ServiceFixture &fixture, const QString &email, const QString &dir)
        : defaults(dir + QStringLiteral("/defaults.json"))
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = fixture.url();
        endpoints.backendAnonKey = fixture.anonKey();
        BackendOptions options;
        options.clock = &fixture.clock;
        client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
        signedIn = QCoro::waitFor(client->auth()->signIn(email, QStringLiteral("secret-pass"))).has_value();
        sync = std::make_unique<CloudSyncService>(*client, fixture.clock, defaults, notifications);
        sync->setLibraryStore(&library);
        collections = std::make_unique<CollectionService>(*client);
    }

    // An editor of `design`, held in this device's library.
    std::unique_ptr<SampleDetailEditor> edit(const Sample &design, const QString &username)
    {
        library.setSamples({design});
        auto editor = std::make_unique<SampleDetailEditor>();
        editor->setLibraryStore(&library);
        editor->setProperty("cloudSync", QVariant::fromValue(sync.get()));
        editor->setProperty("collectionService", QVariant::fromValue(collections.get()));
        editor->setNotifications(&notifications);
        editor->setUsername(username);
        editor->setSampleID(UuidText::upper(design.id));
        return editor;
    }

    UserDefaults defaults;
    NotificationCenter notifications;
    LibraryStore library;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<CloudSyncService> sync;
    std::unique_ptr<CollectionService> collections;
    bool signedIn = false;
};

} // namespace

class TestLibraryDetailEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    }
    void cleanup() { m_fixture.reset(); }

    void editsSharesAndDeletesADesign();

private:
    // The stored row of the design, as its owner reads it; an empty object when there is none.
    QJsonObject storedRow(const QUuid &id, const ServiceFixture::Account &owner)
    {
        const HttpAnswer answer = m_fixture->rest(
            "GET", "samples?select=name,tags_raw,note,is_public&id=eq." + UuidText::lower(id).toLatin1(), &owner);
        const QJsonArray rows = answer.json().toArray();
        return rows.isEmpty() ? QJsonObject() : rows.first().toObject();
    }

    std::unique_ptr<ServiceFixture> m_fixture;
    QTemporaryDir m_dir;
};

void TestLibraryDetailEndToEnd::editsSharesAndDeletesADesign()
{
    const ServiceFixture::Account ana = m_fixture->signUp(QStringLiteral("ana@example.com"), QStringLiteral("secret-pass"),
                                                          QStringLiteral("ana"));
    m_fixture->signUp(QStringLiteral("bea@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bea"));

    // Ana's design, in her collection "Moodboard".
    Sample design;
    design.id = QUuid::createUuid();
    design.name = QStringLiteral("Warm landing");
    design.categoryName = QStringLiteral("Layout");
    design.createdAt = m_fixture->clock.now();
    design.updatedAt = design.createdAt;
    const QString sampleID = UuidText::lower(design.id);
    const QString collectionID = UuidText::lower(QUuid::createUuid());
    const QJsonObject sampleRow{{"id", sampleID}, {"user_id", ana.id}, {"name", design.name},
                                {"category_name", design.categoryName}};
    QCOMPARE(m_fixture->rest("POST", "samples", &ana, QJsonDocument(sampleRow).toJson()).status, 201);
    const QJsonObject collectionRow{{"id", collectionID}, {"user_id", ana.id}, {"name", "Moodboard"}, {"slug", "moodboard"}};
    QCOMPARE(m_fixture->rest("POST", "collections", &ana, QJsonDocument(collectionRow).toJson()).status, 201);
    const QJsonObject itemRow{{"collection_id", collectionID}, {"sample_id", sampleID}};
    QCOMPARE(m_fixture->rest("POST", "collection_items", &ana, QJsonDocument(itemRow).toJson()).status, 201);

    Device anaDevice(*m_fixture, QStringLiteral("ana@example.com"), m_dir.filePath(QStringLiteral("ana")));
    QVERIFY(anaDevice.signedIn);
    std::unique_ptr<SampleDetailEditor> editor = anaDevice.edit(design, QStringLiteral("ana"));
    QVERIFY(editor->hasSample());

    // Name, tags and note, saved with "Save changes".
    editor->setName(QStringLiteral("Warm landing v2"));
    editor->setNewTag(QStringLiteral(" warm, landing "));
    editor->addTag();
    editor->setNote(QStringLiteral("Soft light on the hero"));
    editor->saveChanges();
    QTRY_VERIFY(!editor->isSaving());
    QCOMPARE(editor->saveError(), QString());
    QVERIFY(!editor->isDirty());
    QCOMPARE(storedRow(design.id, ana),
             (QJsonObject{{"name", "Warm landing v2"}, {"tags_raw", "warm, landing"}, {"note", "Soft light on the hero"},
                          {"is_public", false}}));
    QCOMPARE(anaDevice.library.sample(design.id)->tags(), (QStringList{"warm", "landing"}));

    // Public at once, and its share link opens the service's page of the design.
    editor->setVisibility(true);
    QTRY_VERIFY(!editor->isSaving());
    QCOMPARE(storedRow(design.id, ana).value("is_public"), QJsonValue(true));
    const QUrl link = SampleDetailEditor::shareURL(QStringLiteral("ana"), design.id, m_fixture->url());
    QCOMPARE(link.path(), "/ana/" + sampleID);
    QCOMPARE(editor->shareURL().path(), link.path());
    const HttpAnswer page = m_fixture->send("GET", link.path().toLatin1(), {}, {}, {}, false);
    QCOMPARE(page.status, 200);
    QVERIFY2(page.body.contains("<h1>Warm landing v2</h1>"), page.body.constData());

    // Out of its collection.
    QSignalSpy posted(&anaDevice.notifications, &NotificationCenter::posted);
    editor->loadMemberCollections();
    QTRY_COMPARE(editor->memberCollections().size(), 1);
    QCOMPARE(editor->memberCollections().first().name, "Moodboard");
    editor->removeFromCollection(collectionID);
    QTRY_VERIFY(editor->memberCollections().isEmpty());
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().first().toString(), "libraryCollectionsDidChange");
    QCOMPARE(m_fixture->rest("GET", "collection_items?select=id&sample_id=eq." + sampleID.toLatin1(), &ana).json(),
             QJsonValue(QJsonArray()));

    // Bea cannot change or delete it.
    Device beaDevice(*m_fixture, QStringLiteral("bea@example.com"), m_dir.filePath(QStringLiteral("bea")));
    QVERIFY(beaDevice.signedIn);
    std::unique_ptr<SampleDetailEditor> intruder = beaDevice.edit(*anaDevice.library.sample(design.id), QStringLiteral("bea"));
    intruder->setName(QStringLiteral("Taken over"));
    intruder->saveChanges();
    QTRY_VERIFY(!intruder->isSaving());
    QCOMPARE(intruder->saveError(), SampleDetailEditor::saveFailedMessage);
    intruder->startDelete();
    QTRY_VERIFY(!intruder->isSaving());
    QCOMPARE(storedRow(design.id, ana).value("name"), QJsonValue("Warm landing v2"));

    // Ana deletes it.
    editor->startDelete();
    QTRY_VERIFY(!editor->hasSample());
    QTRY_VERIFY(!editor->isSaving());
    QCOMPARE(editor->saveError(), QString());
    QCOMPARE(storedRow(design.id, ana), QJsonObject());
    QVERIFY(!anaDevice.library.sample(design.id));
}

QTEST_MAIN(TestLibraryDetailEndToEnd)
#include "tst_e2e_librarydetail.moc"
