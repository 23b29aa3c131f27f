#include "BackendRoundTrip.h"
#include "AlertPresenter.h"
#include "CollectionEditModel.h"
#include "CollectionPickerModel.h"
#include "LibraryNotifications.h"
#include "LibraryService.h"
#include "LibraryTestFixture.h"
#include "NewCollectionModel.h"
#include "NewProjectModel.h"
#include "PortfolioItemDetailModel.h"
#include "LibraryWindowBindingsStub.h"
#include "UuidText.h"
#include "WarningGuard.h"

Q_DECLARE_METATYPE(ScriptedResponse)

using namespace LibraryTest;

namespace {

const QString collectionsPath = QStringLiteral("/rest/v1/collections");
const QString itemsPath = QStringLiteral("/rest/v1/collection_items");
const QString projectsPath = QStringLiteral("/rest/v1/portfolio_projects");
const QString portfolioItemsPath = QStringLiteral("/rest/v1/portfolio_items");
const QString sample = uuid(900);
const QString didChange = LibraryNotifications::libraryCollectionsDidChange;

QJsonObject collectionRow(int n, const QString &name, int itemCount = 0, bool isPublic = false)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"name", name}, {"slug", name.toLower()},
            {"is_public", isPublic}, {"item_count", itemCount}};
}

QSet<QUuid> ids(const QList<int> &numbers)
{
    QSet<QUuid> out;
    for (int n : numbers)
        out.insert(QUuid(uuid(n)));
    return out;
}

// The controllers' environment on one fake backend.
struct Sheets : Fixture
{
    Sheets()
        : collections(*client)
        , portfolio(*client)
        , library(*client, portfolio)
    {
    }

    template<typename Controller>
    void attach(Controller &controller)
    {
        controller.setCollectionService(&collections);
        controller.setAlerts(&alerts);
        controller.setBindings(&bindings);
        controller.setNotifications(&notifications);
        controller.setClock(&clock);
    }

    // A picker for `sample`, loaded with `rows` and the memberships `member`.
    void loadPicker(CollectionPickerModel &picker, const QJsonArray &rows, const QList<int> &member)
    {
        attach(picker);
        picker.setSampleId(sample);
        fake.on("GET", collectionsPath, ScriptedResponse::json(rows));
        QJsonArray memberships;
        for (int n : member)
            memberships.append(QJsonObject{{"collection_id", uuid(n)}});
        fake.on("GET", itemsPath, ScriptedResponse::json(memberships));
        picker.load();
        QTRY_VERIFY(!picker.isLoading());
    }

    CollectionService collections;
    PortfolioService portfolio;
    LibraryService library;
    AlertPresenter alerts;
    LibraryWindowBindingsStub bindings;
};

Collection moodboard()
{
    Collection c;
    c.id = QUuid(uuid(7));
    c.userId = QUuid(userA);
    c.name = QStringLiteral("Moodboard");
    c.slug = QStringLiteral("moodboard");
    c.isPublic = true;
    c.itemCount = 4;
    return c;
}

PortfolioLibraryItem portfolioItem(int n, const QString &title, const QString &category)
{
    PortfolioLibraryItem item;
    item.id = QUuid(uuid(n));
    item.title = title;
    item.categoryName = category;
    return item;
}

} // namespace

// The collection and project sheets' controllers and the portfolio pane's model, against a
// fake backend: what they send, what they show and what they hand on.
class TestCollectionSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    // MARK: Picker

    void pickerSaveButtonTitle_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("initial");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing ticked") << QList<int>{} << QList<int>{} << "Save";
        QTest::newRow("as loaded") << QList<int>{1, 2} << QList<int>{1, 2} << "Save";
        QTest::newRow("removals only") << QList<int>{1} << QList<int>{1, 2} << "Update";
        QTest::newRow("one addition and a removal") << QList<int>{3} << QList<int>{1} << "Save to Collection";
        QTest::newRow("two additions") << QList<int>{1, 2, 3} << QList<int>{1} << "Save to Collections";
    }
    void pickerSaveButtonTitle()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, initial);
        QFETCH(QString, title);
        QCOMPARE(CollectionPickerModel::saveButtonTitle(ids(selected), ids(initial)), title);
    }

    // Rows as listed, their counts, the ticks loaded, and Save disabled until something differs.
    void pickerLoadsRowsAndTicks()
    {
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {collectionRow(1, "Brand", 1), collectionRow(2, "Icons", 0), collectionRow(3, "Flows", 12)}, {3, 44});
        const QVariantList rows = picker.collections();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value("countText").toString(), "1 item");
        QCOMPARE(rows[1].toMap().value("countText").toString(), "0 items");
        QCOMPARE(rows[2].toMap().value("countText").toString(), "12 items");
        QCOMPARE(picker.selectedIds(), (QStringList{uuid(3), uuid(44)})); // listed first, then the rest
        QCOMPARE(picker.saveButtonTitle(), "Save");
        QVERIFY(!picker.canSave());
        picker.toggle(uuid(1));
        QVERIFY(picker.canSave());
        picker.toggle(uuid(1));
        QVERIFY(!picker.canSave());
        const RecordedRequest memberships = s.fake.requestsTo("GET", itemsPath).first();
        QCOMPARE(memberships.queryItems(), (Items{{"select", "collection_id"}, {"sample_id", "eq." + sample}}));
    }

    void pickerLoadFailureShowsEmptyList_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("collections") << collectionsPath;
        QTest::newRow("memberships") << itemsPath;
    }
    void pickerLoadFailureShowsEmptyList()
    {
        QFETCH(QString, failing);
        Sheets s;
        CollectionPickerModel picker;
        s.attach(picker);
        picker.setSampleId(sample);
        s.fake.on("GET", collectionsPath, ScriptedResponse::json(QJsonArray{collectionRow(1, "Brand")}));
        s.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"collection_id", uuid(1)}}}));
        s.fake.on("GET", failing, ScriptedResponse::error(500, "XX000", "boom"));
        picker.load();
        QTRY_VERIFY(!picker.isLoading());
        QVERIFY(picker.collections().isEmpty());
        QVERIFY(picker.selectedIds().isEmpty());
        QVERIFY(!s.alerts.isPresenting());
    }

    // Two additions and one removal: one upsert of both rows, then the delete, the notification
    // and the outcome.
    void pickerSavesTheDifference()
    {
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {collectionRow(1, "Brand"), collectionRow(2, "Icons"), collectionRow(3, "Flows")}, {3});
        picker.toggle(uuid(1));
        picker.toggle(uuid(2));
        picker.toggle(uuid(3));
        QCOMPARE(picker.saveButtonTitle(), "Save to Collections");
        s.fake.on("POST", itemsPath, ScriptedResponse::empty(201));
        s.fake.on("DELETE", itemsPath, ScriptedResponse::empty(204));
        QSignalSpy finished(&picker, &CollectionPickerModel::finished);
        picker.save();
        QVERIFY(picker.isSaving());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);

        const QList<RecordedRequest> upserts = s.fake.requestsTo("POST", itemsPath);
        QCOMPARE(upserts.size(), 1);
        QCOMPARE(upserts[0].queryItems(), (Items{{"on_conflict", "collection_id,sample_id"},
                                                 {"columns", "\"collection_id\",\"sample_id\""}}));
        QVERIFY(upserts[0].header("Prefer").contains("resolution=ignore-duplicates"));
        VORLA_COMPARE_JSON(upserts[0].json(), (QJsonArray{QJsonObject{{"collection_id", uuid(1)}, {"sample_id", sample}},
                                                          QJsonObject{{"collection_id", uuid(2)}, {"sample_id", sample}}}));
        const QList<RecordedRequest> deletes = s.fake.requestsTo("DELETE", itemsPath);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes[0].queryItems(), (Items{{"collection_id", "eq." + uuid(3)}, {"sample_id", "eq." + sample}}));
        QCOMPARE(s.postCount(didChange), 1);
        QVERIFY(!picker.isSaving());
    }

    void pickerFailingSaveStops_data()
    {
        QTest::addColumn<QString>("refused"); // the method the backend refuses
        QTest::addColumn<int>("deletes");
        QTest::newRow("upsert refused") << "POST" << 0;
        QTest::newRow("removal refused") << "DELETE" << 1;
    }

    // A refused write ends the save: the sheet stays with the error shown and the difference
    // kept for another try.
    void pickerFailingSaveStops()
    {
        QFETCH(QString, refused);
        QFETCH(int, deletes);
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {collectionRow(1, "Brand"), collectionRow(2, "Icons")}, {2});
        picker.toggle(uuid(1));
        picker.toggle(uuid(2));
        s.fake.on("POST", itemsPath, ScriptedResponse::empty(201));
        s.fake.on("DELETE", itemsPath, ScriptedResponse::empty(204));
        s.fake.on(refused, itemsPath, ScriptedResponse::error(403, "42501", "Not allowed here"));
        QSignalSpy finished(&picker, &CollectionPickerModel::finished);
        picker.save();
        QTRY_VERIFY(!picker.isSaving());
        QCOMPARE(s.fake.requestsTo("DELETE", itemsPath).size(), deletes);
        QVERIFY(finished.isEmpty());
        QCOMPARE(s.postCount(didChange), 0);
        QVERIFY(s.alerts.isPresenting());
        QCOMPARE(s.alerts.title(), "Couldn't save");
        QCOMPARE(s.alerts.message(), "Not allowed here");
        QCOMPARE(picker.errorMessage(), "Not allowed here");
        QVERIFY(picker.canSave()); // the difference is kept for another try
        s.alerts.answer(0);
        QTRY_COMPARE(picker.errorMessage(), QString());
    }

    // Created private, trimmed of spaces, at the top and ticked; the design is not added yet.
    void pickerCreatesInline()
    {
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {collectionRow(1, "Brand")}, {});
        picker.openNewForm();
        picker.setNewCollectionName(QStringLiteral(" \t "));
        QVERIFY(!picker.canCreate());
        picker.setNewCollectionName(QStringLiteral("  Moodboard\t"));
        s.fake.on("POST", collectionsPath, ScriptedResponse::json(collectionRow(5, "Moodboard")));
        picker.createNew();
        QTRY_VERIFY(!picker.isSubmittingNew());
        const RecordedRequest insert = s.fake.requestsTo("POST", collectionsPath).first();
        VORLA_COMPARE_JSON(insert.json(), (QJsonObject{{"user_id", userA}, {"name", "Moodboard"}, {"slug", "moodboard"},
                                                       {"is_public", false}}));
        QCOMPARE(picker.collections().first().toMap().value("name").toString(), "Moodboard");
        QCOMPARE(picker.selectedIds(), QStringList{uuid(5)});
        QCOMPARE(picker.saveButtonTitle(), "Save to Collection");
        QVERIFY(!picker.isCreatingNew());
        QCOMPARE(picker.newCollectionName(), QString());
        QCOMPARE(s.postCount(didChange), 1);
        QVERIFY(s.fake.requestsTo("POST", itemsPath).isEmpty());
    }

    void pickerInlineCreateFailureKeepsTheName()
    {
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {}, {});
        picker.openNewForm();
        picker.setNewCollectionName(QStringLiteral("Moodboard"));
        s.fake.on("POST", collectionsPath, ScriptedResponse::error(500, "XX000", ""));
        picker.createNew();
        QTRY_VERIFY(!picker.isSubmittingNew());
        QCOMPARE(s.alerts.title(), "Couldn't save");
        QVERIFY(!s.alerts.message().isEmpty());
        QVERIFY(picker.isCreatingNew());
        QCOMPARE(picker.newCollectionName(), "Moodboard");
    }

    // Cancel during a save: one outcome (false); the save still announces its change.
    void pickerCancelDuringSave()
    {
        Sheets s;
        CollectionPickerModel picker;
        s.loadPicker(picker, {collectionRow(1, "Brand")}, {});
        picker.toggle(uuid(1));
        s.holdRequestsTo(itemsPath);
        QSignalSpy finished(&picker, &CollectionPickerModel::finished);
        picker.save();
        QTRY_COMPARE(s.fake.heldCount(), 1);
        picker.cancel();
        picker.cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        s.fake.answerHeld(ScriptedResponse::empty(201));
        QTRY_COMPARE(s.postCount(didChange), 1);
        QCOMPARE(finished.size(), 1);
    }

    // MARK: Edit sheet

    void editHasChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<bool>("hasChanges");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("as stored") << "Moodboard" << "" << true << false << false;
        QTest::newRow("spaces around the name") << "  Moodboard  " << "" << true << false << false;
        QTest::newRow("renamed") << "Brand" << "" << true << true << true;
        QTest::newRow("renamed in case") << "moodboard" << "" << true << true << true;
        QTest::newRow("description of spaces") << "Moodboard" << "  " << true << true << true;
        QTest::newRow("visibility only") << "Moodboard" << "" << false << true << true;
        QTest::newRow("blank name") << " \n " << "" << true << true << false;
    }
    void editHasChanges()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(bool, isPublic);
        QFETCH(bool, hasChanges);
        QFETCH(bool, canSave);
        CollectionEditModel edit;
        edit.setCollection(moodboard());
        edit.setName(name);
        edit.setDescription(description);
        edit.setIsPublic(isPublic);
        QCOMPARE(edit.hasChanges(), hasChanges);
        QCOMPARE(edit.canSave(), canSave);
        QCOMPARE(edit.visibilityDetail(), isPublic ? "Anyone can find and follow it." : "Only you can see it.");
    }

    // The three values as typed (name trimmed); a cleared description goes out as "" and
    // comes back absent; everything else of the collection is kept.
    void editWritesTheRow()
    {
        Sheets s;
        CollectionEditModel edit;
        s.attach(edit);
        Collection stored = moodboard();
        stored.description = QStringLiteral("Old words");
        edit.setCollection(stored);
        edit.setName(QStringLiteral("  Brand  "));
        edit.setDescription(QString());
        s.fake.on("PATCH", collectionsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(7)}}}));
        QSignalSpy saved(&edit, &CollectionEditModel::saved);
        QSignalSpy finished(&edit, &CollectionEditModel::finished);
        edit.saveIfChanged();
        QCOMPARE(edit.saveButtonTitle(), "Saving…");
        QTRY_COMPARE(finished.size(), 1);

        const RecordedRequest update = s.fake.requestsTo("PATCH", collectionsPath).first();
        QCOMPARE(update.queryItems(), (Items{{"id", "eq." + uuid(7)}, {"select", "id"}}));
        QVERIFY(update.header("Prefer").contains("return=representation"));
        VORLA_COMPARE_JSON(update.json(), (QJsonObject{{"name", "Brand"}, {"description", ""}, {"is_public", true}}));
        QCOMPARE(saved.size(), 1);
        const Collection handed = saved.first().first().value<Collection>();
        QCOMPARE(handed.name, "Brand");
        QVERIFY(!handed.description);
        QCOMPARE(handed.slug.value_or(QString()), "moodboard");
        QCOMPARE(handed.itemCount, qint64(4));
        QCOMPARE(s.postCount(didChange), 1);
        QCOMPARE(edit.saveButtonTitle(), "Save");
    }

    // Return in the name field writes even when nothing changed; the button does not.
    void editReturnWritesUnchanged()
    {
        Sheets s;
        CollectionEditModel edit;
        s.attach(edit);
        edit.setCollection(moodboard());
        s.fake.on("PATCH", collectionsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(7)}}}));
        QSignalSpy finished(&edit, &CollectionEditModel::finished);
        edit.saveIfChanged();
        QVERIFY(BackendRoundTrip::roundTrip(s.client->transport()));
        QVERIFY(s.fake.requests().isEmpty());
        edit.save();
        QTRY_COMPARE(finished.size(), 1);
        VORLA_COMPARE_JSON(s.fake.requestsTo("PATCH", collectionsPath).first().json(),
                           (QJsonObject{{"name", "Moodboard"}, {"description", ""}, {"is_public", true}}));
    }

    void editFailureKeepsTheSheet_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no row returned (another account's collection)") << 200 << QByteArray("[]");
        QTest::newRow("refused") << 500 << QByteArray(R"({"code":"XX000","message":"boom"})");
    }
    void editFailureKeepsTheSheet()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Sheets s;
        CollectionEditModel edit;
        s.attach(edit);
        edit.setCollection(moodboard());
        edit.setName(QStringLiteral("Brand"));
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.withHeader("Content-Type", "application/json");
        s.fake.on("PATCH", collectionsPath, response);
        QSignalSpy saved(&edit, &CollectionEditModel::saved);
        QSignalSpy finished(&edit, &CollectionEditModel::finished);
        edit.save();
        QTRY_VERIFY(!edit.isSaving());
        QCOMPARE(edit.saveError(), "Your changes haven’t been saved. Please try again.");
        QVERIFY(saved.isEmpty() && finished.isEmpty());
        QCOMPARE(s.postCount(didChange), 0);
        QCOMPARE(edit.name(), "Brand");
        QVERIFY(edit.canSave());
    }

    // MARK: New collection

    void newCollectionCreatesPublicByDefault()
    {
        Sheets s;
        NewCollectionModel sheet;
        s.attach(sheet);
        sheet.setOffersUpload(true);
        sheet.setName(QStringLiteral("  Moodboard \n"));
        QCOMPARE(sheet.visibilityDetail(), "Anyone can find and follow it.");
        s.fake.on("POST", collectionsPath, ScriptedResponse::json(collectionRow(5, "Mood Board", 0, true)));
        sheet.create();
        QCOMPARE(sheet.createButtonTitle(), "Creating…");
        QTRY_VERIFY(sheet.isCreated());
        VORLA_COMPARE_JSON(s.fake.requestsTo("POST", collectionsPath).first().json(),
                           (QJsonObject{{"user_id", userA}, {"name", "Moodboard"}, {"slug", "moodboard"}, {"is_public", true}}));
        QCOMPARE(sheet.createdLine(), "“Mood Board” is ready"); // the name as stored
        QCOMPARE(s.bindings.collectionsCreated, 1);
        QCOMPARE(s.postCount(didChange), 1);

        // Upload designs: the sheet closes at once, the presenter hears 0.35 s later.
        QSignalSpy finished(&sheet, &NewCollectionModel::finished);
        sheet.uploadDesigns();
        QCOMPARE(finished.size(), 1);
        s.clock.advance(349);
        QVERIFY(s.bindings.uploads.isEmpty());
        s.clock.advance(1);
        QTRY_COMPARE(s.bindings.uploads.size(), 1);
        QCOMPARE(s.bindings.uploads.first().id, QUuid(uuid(5)));
    }

    // A failed create says why.
    void newCollectionFailureSaysWhy_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << ScriptedResponse::error(500, "XX000", "boom")
                                      << "Couldn’t create the collection: the server ran into a problem. Try again in a moment.";
        QTest::newRow("no answer") << ScriptedResponse::dropped()
                                   << "Couldn’t create the collection. Check your connection and try again.";
        QTest::newRow("slug taken each time") << ScriptedResponse::error(409, "23505", "duplicate key value")
                                              << "Couldn’t create the collection: you already have one by this name. Try another name.";
        QTest::newRow("signed out") << ScriptedResponse::error(401, "401", "JWT expired")
                                    << "Couldn’t create the collection: you’re signed out. Sign in again, then try once more.";
        QTest::newRow("refused") << ScriptedResponse::error(400, "22P02", "invalid input syntax")
                                 << "Couldn’t create the collection: the server refused it. Check the name and try again.";
    }

    void newCollectionFailureSaysWhy()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        Sheets s;
        NewCollectionModel sheet;
        s.attach(sheet);
        sheet.setName(QStringLiteral("Moodboard"));
        s.fake.on("POST", collectionsPath, answer);
        sheet.create();
        QTRY_VERIFY(!sheet.isSaving());
        QCOMPARE(sheet.errorMessage(), message);
        QVERIFY(!sheet.isCreated());
    }

    void newCollectionFailureLine()
    {
        Sheets s;
        NewCollectionModel sheet;
        s.attach(sheet);
        sheet.setName(QStringLiteral("Moodboard"));
        sheet.setIsPublic(false);
        s.fake.on("POST", collectionsPath, ScriptedResponse::error(500, "XX000", "boom"));
        sheet.create();
        QTRY_VERIFY(!sheet.isSaving());
        QCOMPARE(sheet.errorMessage(), "Couldn’t create the collection: the server ran into a problem. Try again in a moment.");
        QCOMPARE(sheet.createButtonTitle(), "Create");
        QCOMPARE(sheet.name(), "Moodboard");
        QVERIFY(!sheet.isCreated());
        QCOMPARE(s.bindings.collectionsCreated, 0);
        VORLA_COMPARE_JSON(s.fake.requestsTo("POST", collectionsPath).first().json().toObject().value("is_public"), false);

        // The next attempt clears the line while it runs.
        s.fake.enqueue("POST", collectionsPath, ScriptedResponse::held());
        sheet.create();
        QCOMPARE(sheet.errorMessage(), QString());
        sheet.create(); // a second Return while the first runs
        QTRY_COMPARE(s.fake.heldCount(), 1);
        QVERIFY(BackendRoundTrip::roundTrip(s.client->transport()));
        QCOMPARE(s.fake.requestsTo("POST", collectionsPath).size(), 2);
    }

    // The sheet closed before the answer: the presenter still hears of the collection.
    void newCollectionClosedBeforeTheAnswer()
    {
        Sheets s;
        auto sheet = std::make_unique<NewCollectionModel>();
        s.attach(*sheet);
        sheet->setName(QStringLiteral("Moodboard"));
        s.holdRequestsTo(collectionsPath);
        sheet->create();
        QTRY_COMPARE(s.fake.heldCount(), 1);
        sheet.reset();
        s.fake.answerHeld(ScriptedResponse::json(collectionRow(5, "Moodboard")));
        QTRY_COMPARE(s.bindings.collectionsCreated, 1);
        QCOMPARE(s.postCount(didChange), 1);
    }

    // MARK: New project

    void newProjectCreates()
    {
        Sheets s;
        NewProjectModel sheet;
        s.attach(sheet);
        sheet.setPortfolioService(&s.portfolio);
        sheet.setTitle(QStringLiteral("\n  Brand refresh  \n"));
        QVERIFY(sheet.canCreate());
        QCOMPARE(sheet.visibilityDetail(), "Anyone can find and view it");
        s.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        s.fake.on("POST", projectsPath, ScriptedResponse::json(QJsonObject{{"id", uuid(8)}, {"user_id", userA},
                                                                            {"title", "Brand refresh"}, {"is_public", true},
                                                                            {"sort_order", 0}}));
        QSignalSpy finished(&sheet, &NewProjectModel::finished);
        sheet.create();
        QVERIFY(!sheet.canCreate());
        QTRY_COMPARE(finished.size(), 1);
        const QJsonObject row = s.fake.requestsTo("POST", projectsPath).first().json().toObject();
        QCOMPARE(row.value("title").toString(), "Brand refresh");
        QCOMPARE(row.value("is_public").toBool(), true);
        QVERIFY(!row.contains("description")); // stored as null
        QCOMPARE(s.bindings.projectsCreated, 1);
        QCOMPARE(s.postCount(LibraryNotifications::libraryProjectsDidChange), 1);
    }

    void newProjectFailureAlert()
    {
        Sheets s;
        NewProjectModel sheet;
        s.attach(sheet);
        sheet.setPortfolioService(&s.portfolio);
        sheet.setTitle(QStringLiteral("Brand refresh"));
        sheet.setIsPublic(false);
        QCOMPARE(sheet.visibilityDetail(), "Only you can see it");
        s.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        s.fake.on("POST", projectsPath, ScriptedResponse::error(409, "23505", "A project with this title exists."));
        QSignalSpy finished(&sheet, &NewProjectModel::finished);
        sheet.create();
        QTRY_VERIFY(!sheet.isSaving());
        QCOMPARE(s.alerts.title(), "Couldn't create project");
        QCOMPARE(s.alerts.message(), "A project with this title exists.");
        QCOMPARE(s.fake.requestsTo("POST", projectsPath).first().json().toObject().value("is_public").toBool(), false);
        QVERIFY(finished.isEmpty());
        QCOMPARE(s.bindings.projectsCreated, 0);
        QCOMPARE(sheet.title(), "Brand refresh");
        s.alerts.answer(0);
        QTRY_COMPARE(sheet.errorMessage(), QString());
        QVERIFY(sheet.canCreate());
    }

    // Cancel while the create runs: the project exists, so the presenter still hears of it.
    void newProjectClosedBeforeTheAnswer()
    {
        Sheets s;
        auto sheet = std::make_unique<NewProjectModel>();
        s.attach(*sheet);
        sheet->setPortfolioService(&s.portfolio);
        sheet->setTitle(QStringLiteral("Brand refresh"));
        s.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        s.fake.enqueue("POST", projectsPath, ScriptedResponse::held());
        sheet->create();
        QTRY_COMPARE(s.fake.heldCount(), 1);
        sheet.reset();
        s.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"id", uuid(8)}, {"user_id", userA}, {"title", "Brand refresh"},
                                                             {"is_public", true}, {"sort_order", 0}}));
        QTRY_COMPARE(s.bindings.projectsCreated, 1);
        QCOMPARE(s.postCount(LibraryNotifications::libraryProjectsDidChange), 1);
    }

    // MARK: Portfolio item detail

    void portfolioCategoryNote_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("shown");
        QTest::newRow("untitled, layout") << "Untitled" << "Layout" << true;
        QTest::newRow("untitled, no category") << "Untitled" << "" << true;
        QTest::newRow("untitled in lower case") << "untitled" << "Layout" << false;
        QTest::newRow("named") << "Hero" << "Layout" << false;
        QTest::newRow("untitled, cards") << "Untitled" << "Cards" << false;
    }
    void portfolioCategoryNote()
    {
        QFETCH(QString, title);
        QFETCH(QString, category);
        QFETCH(bool, shown);
        PortfolioItemDetailModel detail;
        detail.setItems(QList<PortfolioLibraryItem>{portfolioItem(1, title, category)});
        detail.setItemID(uuid(1));
        QCOMPARE(detail.showsCategoryNote(), shown);
    }

    // Showing an item, moving between items and choosing the category shown write nothing.
    void portfolioViewingWritesNothing()
    {
        Sheets s;
        PortfolioItemDetailModel detail;
        detail.setLibraryService(&s.library);
        detail.setItems(QList<PortfolioLibraryItem>{portfolioItem(1, "Hero", "Cards"), portfolioItem(2, "Footer", "Forms")});
        QCOMPARE(detail.selectedCategory(), "Layout");
        QVERIFY(!detail.hasItem());
        detail.setItemID(uuid(1));
        detail.appear();
        QCOMPARE(detail.selectedCategory(), "Cards");
        detail.setItemID(uuid(2));
        QCOMPARE(detail.selectedCategory(), "Forms");
        detail.setItemID(uuid(1));
        detail.choose(QStringLiteral("Cards"));
        QSignalSpy updated(&detail, &PortfolioItemDetailModel::categoryUpdated);
        QVERIFY(BackendRoundTrip::roundTrip(s.client->transport()));
        QVERIFY(s.fake.requests().isEmpty());
        QVERIFY(updated.isEmpty());
        detail.setItemID(uuid(99));
        QVERIFY(!detail.hasItem());
        QCOMPARE(detail.selectedCategory(), "Cards");
    }

    // Choices made during a save are saved when it ends, the latest one only.
    void portfolioChoicesSaveInTurn()
    {
        Sheets s;
        PortfolioItemDetailModel detail;
        detail.setLibraryService(&s.library);
        detail.setItems(QList<PortfolioLibraryItem>{portfolioItem(1, "Hero", "Cards")});
        detail.setItemID(uuid(1));
        s.holdRequestsTo(portfolioItemsPath);
        QSignalSpy updated(&detail, &PortfolioItemDetailModel::categoryUpdated);
        detail.choose(QStringLiteral("Forms"));
        QTRY_COMPARE(s.fake.heldCount(), 1);
        QVERIFY(detail.isSavingCategory());
        detail.choose(QStringLiteral("Icons"));
        detail.choose(QStringLiteral("Maps"));
        QCOMPARE(detail.selectedCategory(), "Maps");
        s.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(1)}}}));
        QTRY_COMPARE(s.fake.heldCount(), 1);
        QCOMPARE(updated.size(), 1);
        s.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(1)}}}));
        QTRY_COMPARE(updated.size(), 2);
        QVERIFY(!detail.isSavingCategory());
        const QList<RecordedRequest> saves = s.fake.requestsTo("PATCH", portfolioItemsPath);
        QCOMPARE(saves.size(), 2);
        VORLA_COMPARE_JSON(saves[0].json(), (QJsonObject{{"category_name", "Forms"}}));
        VORLA_COMPARE_JSON(saves[1].json(), (QJsonObject{{"category_name", "Maps"}}));
        QCOMPARE(saves[1].queryItems(), (Items{{"id", "eq." + uuid(1)}, {"select", "id"}}));
    }

    void portfolioFailedSavePutsThePickerBack()
    {
        Sheets s;
        PortfolioItemDetailModel detail;
        detail.setLibraryService(&s.library);
        detail.setItems(QList<PortfolioLibraryItem>{portfolioItem(1, "Hero", "Cards")});
        detail.setItemID(uuid(1));
        s.fake.on("PATCH", portfolioItemsPath, ScriptedResponse::json(QJsonArray{}));
        QSignalSpy updated(&detail, &PortfolioItemDetailModel::categoryUpdated);
        QTest::ignoreMessage(QtInfoMsg, "[LibraryService] updatePortfolioCategory failed: No portfolio item was updated.");
        detail.choose(QStringLiteral("Forms"));
        QTRY_COMPARE(updated.size(), 1);
        QCOMPARE(detail.selectedCategory(), "Cards");
    }
};

QTEST_MAIN(TestCollectionSheets)
#include "tst_collectionsheets.moc"
