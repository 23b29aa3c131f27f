// A reference page against the real local service (in-process, demo community included): the
// page model of a demo design with its detail, author, collections, similar designs, savers and
// a recorded view; following and unfollowing its author; a private note placed, edited, moved
// and deleted that another account never sees; a comment at a moment, read by another account
// that cannot delete it.

#include "BackendClient.h"
#include "MemorySessionStorage.h"
#include "ReferenceService.h"
#include "ReferenceStore.h"
#include "ServiceFixture.h"
#include "UuidText.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

QJsonArray rowsOf(const BackendResult &result)
{
    return result ? result->rows : QJsonArray();
}

} // namespace

class TestE2EReference : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void walksAReferencePage();

private:
    std::unique_ptr<BackendClient> signUp(const QString &email);
    QUuid userId(BackendClient &client) const;

    std::unique_ptr<ServiceFixture> m_fixture;
    QNetworkAccessManager m_network;
};

void TestE2EReference::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    QVERIFY(await(m_fixture->service->seedDemoCommunity()));
}

void TestE2EReference::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<BackendClient> TestE2EReference::signUp(const QString &email)
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    endpoints.webHost = m_fixture->url();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    auto client = std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    const auto signedUp = await(client->auth()->signUp(email, QStringLiteral("secret-pass")));
    if (!signedUp)
        qWarning("sign-up failed: %s", qPrintable(signedUp.error().message));
    return client;
}

QUuid TestE2EReference::userId(BackendClient &client) const
{
    return UuidText::parse(client.auth()->currentUser()->id).value_or(QUuid());
}

void TestE2EReference::walksAReferencePage()
{
    std::unique_ptr<BackendClient> ada = signUp(QStringLiteral("ada@example.com"));
    const QUuid adaID = userId(*ada);
    QVERIFY(!adaID.isNull());
    const QJsonObject profile{{"username", "ada"}, {"is_profile_public", true}};
    QVERIFY(await(ada->from("profiles").update(profile).eq("id", UuidText::upper(adaID)).execute()).has_value());

    // A public demo design by someone else, saved by Ada and put into her public collection.
    const QJsonArray designs = rowsOf(await(
        ada->from("samples").select("id, user_id, screenshot_path").eq("is_public", "true").order("created_at").limit(1).execute()));
    QCOMPARE(designs.size(), 1);
    const QString designText = designs[0]["id"].toString();
    const QUuid design = *UuidText::parse(designText);
    const QUuid owner = *UuidText::parse(designs[0]["user_id"].toString());
    QVERIFY(await(ada->from("saves").insert(QJsonObject{{"user_id", UuidText::upper(adaID)}, {"sample_id", designText}}).execute()));
    const BackendResult collection = await(ada->from("collections")
                                               .insert(QJsonObject{{"user_id", UuidText::upper(adaID)}, {"name", "Checkout ideas"},
                                                                   {"is_public", true}, {"item_count", 1},
                                                                   {"cover_sample_id", designText}})
                                               .select("id")
                                               .single()
                                               .execute());
    QVERIFY(collection.has_value());
    QVERIFY(await(ada->from("collection_items")
                      .insert(QJsonObject{{"collection_id", collection->object["id"]}, {"sample_id", designText}})
                      .execute()));

    // The page model loads every section.
    ReferenceEntry entry;
    entry.id = design;
    entry.name = QStringLiteral("Demo");
    entry.origin = QStringLiteral("Discover");
    ReferenceStore store(entry, ReferenceStore::Services{ada.get(), {&m_network, m_fixture->url()}});
    await(store.load());
    QVERIFY2(!store.loadError(), qPrintable(store.loadErrorText()));
    QVERIFY(store.hasDetail());
    QVERIFY(store.detail()->isPublic);
    QCOMPARE(store.detail()->userID, owner);
    QCOMPARE(store.author()->person.id, owner);
    QVERIFY(store.author()->person.username);
    QCOMPARE(store.related()->collectionLinks().size(), 1);
    QCOMPARE(store.related()->collectionsTotal(), 1);
    QCOMPARE(store.related()->collectionLinks()[0].name, "Checkout ideas");
    QCOMPARE(store.related()->collectionLinks()[0].owner->username, QStringLiteral("ada"));
    QCOMPARE(store.related()->collectionLinks()[0].coverPath, designs[0]["screenshot_path"].toString());
    QCOMPARE(store.related()->savers().size(), 1);
    QCOMPARE(store.related()->savers()[0].username, QStringLiteral("ada"));
    QCOMPARE(store.related()->saversTotal(), 1);
    QVERIFY(store.isSaved());
    QVERIFY(!store.related()->similar().isEmpty());
    for (const RelatedReference &related : store.related()->similar())
        QVERIFY(related.id != design);
    QVERIFY(!store.comments()->error());
    QVERIFY(!store.notes()->error());
    QCOMPARE(store.isFollowing(), false);
    const QJsonArray views = rowsOf(await(ada->from("sample_views").select("sample_id").execute()));
    QCOMPARE(views.size(), 1);
    QCOMPARE(views[0]["sample_id"].toString().toUpper(), UuidText::upper(design));

    // Follow and unfollow the author.
    await(store.toggleFollow());
    QCOMPARE(store.isFollowing(), true);
    QCOMPARE(await(ReferenceService::isFollowing(ada.get(), owner, {})).value_or(false), true);
    await(store.toggleFollow());
    QCOMPARE(store.isFollowing(), false);
    QCOMPARE(await(ReferenceService::isFollowing(ada.get(), owner, {})).value_or(true), false);

    // A private note: Ada's alone.
    const ReferenceNote note{QUuid::createUuid(), QStringLiteral("Tight spacing"), 0.25, 0.5, std::nullopt, {}};
    QVERIFY(await(ReferenceService::insertNote(ada.get(), note, design, std::nullopt, {})).has_value());
    const auto notes = await(ReferenceService::fetchNotes(ada.get(), design, {}));
    QVERIFY(notes.has_value());
    QCOMPARE(notes->size(), 1);
    QCOMPARE(notes->first().id, note.id);
    QCOMPARE(notes->first().x, 0.25);
    // Edited and moved; a whole-design edit sends no point.
    QVERIFY(await(ReferenceService::updateNote(ada.get(), note.id, QStringLiteral("Edited"), 0.75, 0.125, {})).has_value());
    const auto moved = await(ReferenceService::fetchNotes(ada.get(), design, {}));
    QCOMPARE(moved->first().body, "Edited");
    QCOMPARE(moved->first().x, 0.75);
    QCOMPARE(moved->first().y, 0.125);
    std::unique_ptr<BackendClient> bea = signUp(QStringLiteral("bea@example.com"));
    // Another account can neither read nor change it.
    QVERIFY(await(ReferenceService::updateNote(bea.get(), note.id, QStringLiteral("Hijacked"), 0.1, 0.1, {})).has_value());
    QCOMPARE(await(ReferenceService::fetchNotes(ada.get(), design, {}))->first().body, "Edited");
    const auto beasNotes = await(ReferenceService::fetchNotes(bea.get(), design, {}));
    QVERIFY(beasNotes.has_value());
    QVERIFY(beasNotes->isEmpty());
    QVERIFY(await(ReferenceService::deleteNote(ada.get(), note.id, {})).has_value());
    QVERIFY(await(ReferenceService::fetchNotes(ada.get(), design, {}))->isEmpty());

    // A comment, read by another account, deleted only by its author.
    const auto posted = await(ReferenceService::postComment(ada.get(), design, QStringLiteral("Love the rhythm"), 4200,
                                                            QStringLiteral("v1"), {}));
    QVERIFY(posted.has_value());
    QCOMPARE(posted->author->username, QStringLiteral("ada"));
    QCOMPARE(posted->timestampMs, 4200);
    const auto read = await(ReferenceService::fetchComments(bea.get(), design, {}));
    QVERIFY(read.has_value());
    QCOMPARE(read->size(), 1);
    QCOMPARE(read->first().body, "Love the rhythm");
    QCOMPARE(read->first().author->username, QStringLiteral("ada"));
    QCOMPARE(read->first().timestampMs, 4200);
    QVERIFY(!await(ReferenceService::deleteComment(bea.get(), posted->id, {})).has_value());
    QVERIFY(await(ReferenceService::deleteComment(ada.get(), posted->id, {})).has_value());
    QVERIFY(await(ReferenceService::fetchComments(ada.get(), design, {}))->isEmpty());
}

QTEST_GUILESS_MAIN(TestE2EReference)
#include "tst_e2e_reference.moc"
