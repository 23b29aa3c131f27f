// The design editor against a fake backend: what a save sends and when it saves, taking over
// the store's changes, failures, deleting, tags and note, the category menu, the share link
// and the collections that hold the design.
#include "BackendRoundTrip.h"
#include "AlertPresenter.h"
#include "CollectionService.h"
#include "LibraryUiFixtures.h"
#include "SampleDetailEditor.h"
#include "SyncTestFixture.h"
#include "UuidText.h"

#include <QSignalSpy>
#include <QTest>

using namespace LibraryUiFixtures;
using namespace SyncTest;

namespace {

const QString samplesPath = QStringLiteral("/rest/v1/samples");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");
const QString collectionsPath = QStringLiteral("/rest/v1/collections");

QString idText(const QUuid &id)
{
    return UuidText::upper(id);
}

// The row the backend returns for `s`.
QJsonObject row(const Sample &s)
{
    QJsonObject o{{"id", idText(s.id)}, {"user_id", userA}, {"name", s.name}, {"category_name", s.categoryName},
                  {"is_favorite", s.isFavorite}, {"is_archived", s.isArchived}, {"is_public", s.isPublic},
                  {"created_at", "2026-01-01T12:00:00.000Z"}, {"updated_at", "2026-01-02T08:00:00.000Z"}};
    if (s.note)
        o.insert("note", *s.note);
    if (s.tagsRaw)
        o.insert("tags_raw", *s.tagsRaw);
    return o;
}

QJsonObject collectionRow(int n, const QString &name)
{
    return {{"id", idText(uuid(n, u"C0000000"))}, {"user_id", userA}, {"name", name}, {"slug", name.toLower()},
            {"is_public", false}, {"item_count", 1}};
}

QJsonObject membership(int n)
{
    return {{"collection_id", idText(uuid(n, u"C0000000"))}};
}

QStringList names(const QVariantList &items)
{
    QStringList out;
    for (const QVariant &item : items)
        out.append(item.toMap().value("name").toString());
    return out;
}

} // namespace

class TestSampleDetailEditor : public QObject
{
    Q_OBJECT

    // An editor of design 1 ("Pricing") on the fixture's library, sync and collections.
    struct Editor
    {
        explicit Editor(bool inStore = true)
            : collections(*f.client)
        {
            f.service->setLibraryStore(&f.library);
            if (inStore)
                f.library.setSamples({design});
            editor.setLibraryStore(&f.library);
            editor.setProperty("cloudSync", QVariant::fromValue(f.service.get()));
            editor.setProperty("collectionService", QVariant::fromValue(&collections));
            editor.setNotifications(&f.notifications);
            editor.setSampleID(idText(design.id));
        }
        QList<RecordedRequest> patches() const { return f.fake.requestsTo("PATCH", samplesPath); }

        Fixture f;
        CollectionService collections;
        Sample design = sample(uuid(1), QStringLiteral("Pricing"));
        SampleDetailEditor editor;
    };

private Q_SLOTS:
    // The star saves the pending name with it, in one request, and the editor is clean after.
    void nameThenStarSaveInOneRequest()
    {
        Editor e;
        Sample answer = e.design;
        answer.name = QStringLiteral("Pricing v2");
        answer.isFavorite = true;
        e.f.fake.on("PATCH", samplesPath, ScriptedResponse::json(row(answer)));

        e.editor.setName(QStringLiteral("Pricing v2"));
        QVERIFY(e.editor.isDirty());
        e.editor.toggleFavorite();
        QVERIFY(e.editor.isSaving());
        QTRY_VERIFY(!e.editor.isSaving());

        QCOMPARE(e.patches().size(), 1);
        const RecordedRequest &r = e.patches().first();
        QCOMPARE(r.rawQuery, "id=eq." + idText(e.design.id) + "&user_id=eq." + userA + "&select=*");
        const QJsonObject body = r.json().toObject();
        QCOMPARE(body.keys(), (QStringList{"is_favorite", "name", "updated_at"}));
        QCOMPARE(body.value("name"), QJsonValue("Pricing v2"));
        QCOMPARE(body.value("is_favorite"), QJsonValue(true));
        QVERIFY(!e.editor.isDirty());
        QCOMPARE(e.editor.saveError(), QString());
        // The store's record, with the backend's update time, in both copies.
        QCOMPARE(e.editor.sample().updatedAt, QDateTime(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC));
        QCOMPARE(e.editor.sample(), e.f.library.sample(e.design.id).value());
    }

    void editingBackToTheSavedValueIsClean()
    {
        Editor e;
        QSignalSpy changed(&e.editor, &SampleDetailEditor::sampleChanged);
        e.editor.setName(QStringLiteral("Pricing page"));
        e.editor.setNote(QStringLiteral("Tidy"));
        QVERIFY(e.editor.isDirty());
        e.editor.setName(QStringLiteral("Pricing"));
        e.editor.setNote(QString());
        QVERIFY(!e.editor.isDirty());
        QCOMPARE(changed.size(), 4);
        // Nothing differs: saving sends nothing.
        e.editor.saveChanges();
        QTRY_VERIFY(!e.editor.isSaving());
        QVERIFY(e.patches().isEmpty());
    }

    // A change of the stored record reaches a clean editor only.
    void storeChangesReachOnlyACleanEditor_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("clean") << "clean" << "Renamed elsewhere";
        QTest::newRow("dirty") << "dirty" << "Mine";
        QTest::newRow("saving") << "saving" << "Pricing";
    }
    void storeChangesReachOnlyACleanEditor()
    {
        QFETCH(QString, state);
        QFETCH(QString, shownName);
        Editor e;
        if (state == u"dirty")
            e.editor.setName(QStringLiteral("Mine"));
        if (state == u"saving") {
            e.f.fake.on("PATCH", samplesPath, ScriptedResponse::held());
            e.editor.toggleArchived();
            QTRY_COMPARE(e.f.fake.heldCount(), 1);
        }
        Sample elsewhere = e.design;
        elsewhere.name = QStringLiteral("Renamed elsewhere");
        e.f.library.upsertSample(elsewhere);
        QCOMPARE(e.editor.name(), shownName);
        QCOMPARE(e.editor.isDirty(), state != u"clean");

        if (state == u"saving") { // the answer brings the other change in
            Sample answer = elsewhere;
            answer.isArchived = true;
            e.f.fake.answerHeld(ScriptedResponse::json(row(answer)));
            QTRY_VERIFY(!e.editor.isSaving());
            QCOMPARE(e.editor.name(), QStringLiteral("Renamed elsewhere"));
            QCOMPARE(e.editor.archiveButtonTitle(), QStringLiteral("Unarchive"));
            QVERIFY(!e.editor.isDirty());
        }
    }

    // A failed save keeps the edits with its sentence; a later failed delete replaces it; the
    // next save clears it as it starts.
    void failuresKeepTheEditsAndSaySo()
    {
        Editor e;
        e.f.fake.on("PATCH", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        e.f.fake.on("DELETE", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        e.editor.setName(QStringLiteral("Pricing v2"));
        e.editor.setVisibility(true);
        QTRY_VERIFY(!e.editor.isSaving());
        QCOMPARE(e.editor.saveError(),
                 QStringLiteral("Your changes haven\u2019t been saved. Check your connection and try again."));
        QVERIFY(e.editor.isDirty());
        QCOMPARE(e.editor.name(), QStringLiteral("Pricing v2"));
        QVERIFY(e.editor.sample().isPublic);
        QCOMPARE(e.f.library.sample(e.design.id)->name, QStringLiteral("Pricing"));

        e.editor.startDelete();
        QVERIFY(e.editor.isSaving());
        QTRY_VERIFY(!e.editor.isSaving());
        QCOMPARE(e.editor.saveError(), QStringLiteral("Couldn\u2019t delete this reference. Please try again."));
        QVERIFY(e.editor.hasSample());
        QCOMPARE(e.editor.name(), QStringLiteral("Pricing v2"));

        e.f.fake.on("PATCH", samplesPath, ScriptedResponse::held());
        e.editor.saveChanges();
        QCOMPARE(e.editor.saveError(), QString());
        // Nothing else starts while it runs.
        e.editor.startDelete();
        e.editor.toggleFavorite();
        QTRY_COMPARE(e.f.fake.heldCount(), 1);
        QCOMPARE(e.patches().size(), 2);
        QCOMPARE(e.f.fake.requestsTo("DELETE", samplesPath).size(), 1);
        QVERIFY(!e.editor.sample().isFavorite);
    }

    // The delete asks first; Cancel sends nothing; a delete leaves the placeholder.
    void deleteAsksThenLeavesThePlaceholder()
    {
        Editor e;
        AlertPresenter alerts;
        e.editor.setProperty("alerts", QVariant::fromValue(&alerts));
        e.f.fake.on("DELETE", samplesPath, ScriptedResponse::json(QJsonArray{}));
        QSignalSpy presence(&e.editor, &SampleDetailEditor::hasSampleChanged);

        e.editor.startDelete();
        QTRY_VERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), QStringLiteral("Delete \u201CPricing\u201D?"));
        QVERIFY(!e.editor.isSaving());
        alerts.answer(0); // Cancel
        QTRY_VERIFY(!alerts.isPresenting());
        QVERIFY(BackendRoundTrip::roundTrip(e.f.client->transport()));
        QVERIFY(e.f.fake.requestsTo("DELETE", samplesPath).isEmpty());

        e.editor.startDelete();
        QTRY_VERIFY(alerts.isPresenting());
        alerts.answer(1); // Delete
        QTRY_VERIFY(!e.editor.hasSample());
        QCOMPARE(e.f.fake.requestsTo("DELETE", samplesPath).size(), 1);
        QCOMPARE(e.f.fake.requestsTo("DELETE", samplesPath).first().queryItems(),
                 (QList<QPair<QString, QString>>{
                     {"id", "eq." + idText(e.design.id)}, {"user_id", "eq." + userA}, {"select", "*"}}));
        QVERIFY(!e.f.library.sample(e.design.id));
        QTRY_VERIFY(!e.editor.isSaving()); // after the screenshot's removal
        QCOMPARE(e.editor.saveError(), QString());
        QCOMPARE(presence.size(), 1);
    }

    // A design not yet in the store: the placeholder until it arrives, then its record.
    void opensWhenTheDesignArrives()
    {
        Editor e(false);
        QVERIFY(!e.editor.hasSample());
        e.editor.saveChanges();
        QVERIFY(!e.editor.isSaving());
        Sample arrived = e.design;
        arrived.tagsRaw = QStringLiteral("pricing, dark");
        e.f.library.setSamples({arrived});
        QVERIFY(e.editor.hasSample());
        QCOMPARE(e.editor.tags(), (QStringList{"pricing", "dark"}));
        QVERIFY(!e.editor.isDirty());
    }

    // A save or delete that ends early (refused, or no service to send it) still gives the
    // editor back: isSaving went on once and off once.
    void savingEndsWithTheWork_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("withService");
        QTest::addColumn<QString>("error");
        const QString saveError =
            QStringLiteral("Your changes haven\u2019t been saved. Check your connection and try again.");
        const QString deleteError = QStringLiteral("Couldn\u2019t delete this reference. Please try again.");
        QTest::newRow("save refused") << false << true << saveError;
        QTest::newRow("save without a service") << false << false << saveError;
        QTest::newRow("delete refused") << true << true << deleteError;
        QTest::newRow("delete without a service") << true << false << deleteError;
    }
    void savingEndsWithTheWork()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, withService);
        QFETCH(QString, error);
        Editor e;
        e.f.fake.on("PATCH", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        e.f.fake.on("DELETE", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        if (!withService)
            e.editor.setProperty("cloudSync", QVariant::fromValue(static_cast<CloudSyncService *>(nullptr)));
        e.editor.setName(QStringLiteral("Pricing v2"));
        QSignalSpy saving(&e.editor, &SampleDetailEditor::isSavingChanged);
        if (deleting)
            e.editor.startDelete();
        else
            e.editor.saveChanges();
        QTRY_COMPARE(saving.size(), 2);
        QVERIFY(!e.editor.isSaving());
        QCOMPARE(e.editor.saveError(), error);
        QVERIFY(e.editor.hasSample());
    }

    // An editor that went away: its save still reaches the store.
    void aSaveOutlivesItsEditor()
    {
        Fixture f;
        f.service->setLibraryStore(&f.library);
        const Sample design = sample(uuid(1), QStringLiteral("Pricing"));
        f.library.setSamples({design});
        f.fake.on("PATCH", samplesPath, ScriptedResponse::held());
        auto editor = std::make_unique<SampleDetailEditor>();
        editor->setLibraryStore(&f.library);
        editor->setProperty("cloudSync", QVariant::fromValue(f.service.get()));
        editor->setSampleID(idText(design.id));
        editor->toggleFavorite();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        editor.reset();
        Sample answer = design;
        answer.isFavorite = true;
        f.fake.answerHeld(ScriptedResponse::json(row(answer)));
        QTRY_VERIFY(f.library.sample(design.id)->isFavorite);
    }

    void addTag_data()
    {
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("after");
        QTest::addColumn<QString>("fieldAfter");
        using Text = std::optional<QString>;
        QTest::newRow("trimmed and appended") << Text("a, b") << "  c  " << Text("a, b, c") << "";
        QTest::newRow("tabs trimmed") << Text("a") << "\tc\t" << Text("a, c") << "";
        QTest::newRow("letter case differs") << Text("a") << "A" << Text("a, A") << "";
        QTest::newRow("comma gives two tags") << Text() << "x,y" << Text("x, y") << "";
        QTest::newRow("pieces already there") << Text("a") << "b, a, b" << Text("a, b") << "";
        QTest::newRow("duplicate clears the field") << Text("a, b") << "b" << Text("a, b") << "";
        QTest::newRow("blank changes nothing") << Text("a") << "   " << Text("a") << "   ";
        QTest::newRow("commas only") << Text() << " , " << Text() << "";
    }
    void addTag()
    {
        QFETCH(std::optional<QString>, before);
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, after);
        QFETCH(QString, fieldAfter);
        Editor e;
        e.design.tagsRaw = before;
        e.f.library.setSamples({e.design});
        e.editor.setNewTag(typed);
        e.editor.addTag();
        QCOMPARE(e.editor.sample().tagsRaw, after);
        QCOMPARE(e.editor.newTag(), fieldAfter);
        // What is stored reads back as the tags shown.
        QCOMPARE(SampleText::splitTags(after.value_or(QString())), e.editor.tags());
    }

    void removeTag_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<std::optional<QString>>("after");
        QTest::newRow("every equal entry") << "a, b, a" << "a" << std::optional<QString>("b");
        QTest::newRow("the last one") << "a" << "a" << std::optional<QString>();
        QTest::newRow("case-sensitive") << "a, A" << "A" << std::optional<QString>("a");
    }
    void removeTag()
    {
        QFETCH(QString, before);
        QFETCH(QString, removed);
        QFETCH(std::optional<QString>, after);
        Editor e;
        e.design.tagsRaw = before;
        e.f.library.setSamples({e.design});
        e.editor.removeTag(removed);
        QCOMPARE(e.editor.sample().tagsRaw, after);
    }

    void note_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("empty is absent") << "" << std::optional<QString>();
        QTest::newRow("spaces kept") << "   " << std::optional<QString>("   ");
        QTest::newRow("as typed") << " Good rhythm\n" << std::optional<QString>(" Good rhythm\n");
    }
    void note()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, stored);
        Editor e;
        e.design.note = QStringLiteral("Before");
        e.f.library.setSamples({e.design});
        e.editor.setNote(typed);
        QCOMPARE(e.editor.sample().note, stored);
    }

    // Built-in categories first; custom ones by name once, the first project's winning; a
    // project whose categories do not decode adds none.
    void categoryMenu()
    {
        Editor e;
        QVariantList builtIn = e.editor.builtInCategories();
        QCOMPARE(builtIn.size(), 20);
        QCOMPARE(builtIn.first().toMap(), (QVariantMap{{"name", "Navigation"}, {"icon", "sidebar.left"}}));
        QCOMPARE(builtIn.last().toMap(), (QVariantMap{{"name", "Empty States"}, {"icon", "rectangle.dashed"}}));
        QVERIFY(e.editor.customCategoryItems().isEmpty());

        const auto project = [](int n, const QByteArray &data) {
            Project p;
            p.id = uuid(n, u"P0000000");
            p.customCategoriesData = data;
            return p;
        };
        const QByteArray first = R"([{"id":"00000000-0000-4000-8000-000000000001","name":"Cards","icon":"star",)"
                                 R"("createdAt":0},{"id":"00000000-0000-4000-8000-000000000002","name":"Hero",)"
                                 R"("icon":"flag","createdAt":0}])";
        const QByteArray third = R"([{"id":"00000000-0000-4000-8000-000000000003","name":"Hero","icon":"bolt",)"
                                 R"("createdAt":0},{"id":"00000000-0000-4000-8000-000000000004","name":"Footer",)"
                                 R"("icon":"not.a.symbol","createdAt":0}])";
        QSignalSpy changed(&e.editor, &SampleDetailEditor::customCategoriesChanged);
        e.f.library.setProjects({project(1, first), project(2, "{broken"), project(3, third)});
        QCOMPARE(changed.size(), 1);
        const QVariantList custom = e.editor.customCategoryItems();
        QCOMPARE(names(custom), (QStringList{"Cards", "Hero", "Footer"}));
        QCOMPARE(custom.at(1).toMap().value("icon").toString(), "flag");

        e.editor.setCategoryName(QStringLiteral("Cards"));
        QVERIFY(!e.editor.isDirty()); // the same value as the built-in one
        e.editor.setCategoryName(QStringLiteral("Hero"));
        QCOMPARE(e.editor.sample().categoryName, "Hero");
    }

    void shareURL_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QUrl>("webHost");
        QTest::addColumn<QString>("url");
        const QUrl hosted("https://vorla.example");
        QTest::newRow("lower-case id") << "ana" << hosted << "https://vorla.example/ana/3f2a0c1d-0000-4000-8000-00000000000a";
        QTest::newRow("local service") << "ana" << QUrl("http://127.0.0.1:8123")
                                       << "http://127.0.0.1:8123/ana/3f2a0c1d-0000-4000-8000-00000000000a";
        QTest::newRow("username is one path piece") << "ana/../x?y" << hosted
                                                    << "https://vorla.example/ana%2F..%2Fx%3Fy/3f2a0c1d-0000-4000-8000-00000000000a";
        QTest::newRow("no username") << "" << hosted << "";
    }
    void shareURL()
    {
        QFETCH(QString, username);
        QFETCH(QUrl, webHost);
        QFETCH(QString, url);
        const QUuid id(QStringLiteral("3F2A0C1D-0000-4000-8000-00000000000A"));
        QCOMPARE(SampleDetailEditor::shareURL(username, id, webHost).toString(QUrl::FullyEncoded), url);
    }

    // The editor's link follows the username, on the configured web host.
    void shareURLFollowsTheUsername()
    {
        Editor e;
        QSignalSpy changed(&e.editor, &SampleDetailEditor::shareURLChanged);
        QCOMPARE(e.editor.shareURL(), QUrl());
        e.editor.setUsername(QStringLiteral("ana"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(e.editor.shareURL(), SampleDetailEditor::shareURL("ana", e.design.id, ServiceEndpoints::current().webHost));
        QVERIFY(e.editor.shareURL().path().endsWith("/ana/" + UuidText::lower(e.design.id)));
    }

    // Collections: a design in none costs one request; members keep the order of the list.
    void memberCollections_data()
    {
        QTest::addColumn<QJsonArray>("memberships");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("requests");
        QTest::newRow("in none") << QJsonArray() << QStringList() << 1;
        QTest::newRow("two of three") << QJsonArray{membership(3), membership(1)} << QStringList{"Moodboard", "Checkout"}
                                      << 2;
    }
    void memberCollections()
    {
        QFETCH(QJsonArray, memberships);
        QFETCH(QStringList, members);
        QFETCH(int, requests);
        Editor e;
        e.f.fake.on("GET", itemsPath, ScriptedResponse::json(memberships));
        e.f.fake.on("GET", collectionsPath,
                    ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard"), collectionRow(2, "Icons"),
                                                      collectionRow(3, "Checkout")}));
        QSignalSpy loaded(&e.editor, &SampleDetailEditor::memberCollectionsChanged);
        e.editor.loadMemberCollections();
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(names(e.editor.memberCollectionItems()), members);
        QCOMPARE(e.f.fake.requests().size(), requests);
        QCOMPARE(e.f.fake.requests().first().queryItems(),
                 (QList<QPair<QString, QString>>{{"select", "collection_id"}, {"sample_id", "eq." + idText(e.design.id)}}));
    }

    // Two loads overlapping: the older one, ending last, is dropped.
    void anOlderLoadEndingLastIsDropped()
    {
        Editor e;
        e.f.fake.enqueue("GET", itemsPath, ScriptedResponse::held());
        e.f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{membership(1)}));
        e.f.fake.on("GET", collectionsPath,
                    ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard"), collectionRow(2, "Icons")}));
        QSignalSpy loaded(&e.editor, &SampleDetailEditor::memberCollectionsChanged);
        e.editor.loadMemberCollections();
        QTRY_COMPARE(e.f.fake.heldCount(), 1);
        e.editor.refreshMemberCollections();
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(names(e.editor.memberCollectionItems()), QStringList{"Moodboard"});

        e.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{membership(2)}));
        QTRY_COMPARE(e.f.fake.requestsTo("GET", collectionsPath).size(), 2);
        QVERIFY(BackendRoundTrip::roundTrip(e.f.client->transport()));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(names(e.editor.memberCollectionItems()), QStringList{"Moodboard"});
    }

    // A removal takes the chip away and announces it; a failed one keeps the chip, silently.
    void removeFromCollection_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("removed") << false;
        QTest::newRow("failed") << true;
    }
    void removeFromCollection()
    {
        QFETCH(bool, fails);
        Editor e;
        e.f.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{membership(1), membership(2)}));
        e.f.fake.on("GET", collectionsPath,
                    ScriptedResponse::json(QJsonArray{collectionRow(1, "Moodboard"), collectionRow(2, "Icons")}));
        e.f.fake.on("DELETE", itemsPath,
                    fails ? ScriptedResponse::error(500, "XX000", "down") : ScriptedResponse::empty(204));
        QSignalSpy loaded(&e.editor, &SampleDetailEditor::memberCollectionsChanged);
        QSignalSpy posted(&e.f.notifications, &NotificationCenter::posted);
        e.editor.loadMemberCollections();
        QTRY_COMPARE(loaded.size(), 1);

        e.editor.removeFromCollection(idText(uuid(1, u"C0000000")));
        QTRY_COMPARE(e.f.fake.requestsTo("DELETE", itemsPath).size(), 1);
        QCOMPARE(e.f.fake.requestsTo("DELETE", itemsPath).first().queryItems(),
                 (QList<QPair<QString, QString>>{{"collection_id", "eq." + idText(uuid(1, u"C0000000"))},
                                                 {"sample_id", "eq." + idText(e.design.id)}}));
        if (fails) {
            QVERIFY(BackendRoundTrip::roundTrip(e.f.client->transport()));
            QCOMPARE(names(e.editor.memberCollectionItems()), (QStringList{"Moodboard", "Icons"}));
            QCOMPARE(posted.size(), 0);
            QCOMPARE(e.editor.saveError(), QString());
        } else {
            QTRY_COMPARE(names(e.editor.memberCollectionItems()), QStringList{"Icons"});
            QCOMPARE(posted.size(), 1);
            QCOMPARE(posted.first().first().toString(), "libraryCollectionsDidChange");
            QVERIFY(!posted.first().at(1).isValid());
        }
    }

    // Styles and colours come from the working copy's tokens; tokens that do not decode give none.
    void tokensGiveStyleAndColors()
    {
        Editor e;
        e.design.tokensData = R"({"fontSize":"16","fontWeight":"500","colors":[{"hex":"#FF5500","role":"accent"},)"
                              R"({"hex":"#222222","role":""}]})";
        e.f.library.setSamples({e.design});
        QCOMPARE(e.editor.styleDescriptions(), QStringList{"Readable typography, medium weight"});
        const QVariantList colors = e.editor.colors();
        QCOMPARE(colors.size(), 2);
        QCOMPARE(colors.at(0).toMap().value("hex").toString(), "#FF5500");
        QCOMPARE(colors.at(0).toMap().value("role").toString(), "accent");
        QCOMPARE(colors.at(0).toMap().value("color").value<QColor>(), QColor(0xff, 0x55, 0x00));
        QCOMPARE(colors.at(1).toMap().value("role").toString(), "");

        e.design.tokensData = "{oops";
        e.f.library.setSamples({e.design});
        QVERIFY(e.editor.styleDescriptions().isEmpty());
        QVERIFY(e.editor.colors().isEmpty());
    }
};

QTEST_MAIN(TestSampleDetailEditor)
#include "tst_sampledetaileditor.moc"
