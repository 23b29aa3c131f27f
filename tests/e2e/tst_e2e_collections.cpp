// Collections and portfolio projects end to end: the sheets' controllers with the app's own
// services against the real local service (in-process on a temporary folder).

#include "BackendClient.h"
#include "BoardCardModel.h"
#include "CollectionDetailModel.h"
#include "CollectionEditModel.h"
#include "CollectionPickerModel.h"
#include "CollectionService.h"
#include "CollectionsGridModel.h"
#include "LibraryWindowBindingsStub.h"
#include "MemorySessionStorage.h"
#include "NewCollectionModel.h"
#include "NewProjectModel.h"
#include "NotificationCenter.h"
#include "PortfolioService.h"
#include "ServiceFixture.h"
#include "SidebarModel.h"
#include "StorageImageLoader.h"
#include "UuidText.h"
#include "AwaitTask.h"

#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

class TestCollectionsEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void createsFillsEditsAndGuardsCollections();
    void showsGridPageAndSidebar();
    void cardsShowPicturesTheServerRenders();

private:
    std::unique_ptr<BackendClient> client();
    std::unique_ptr<BackendClient> signUp(const QString &email);
    std::unique_ptr<BackendClient> signIn(const QString &email);
    template<typename Controller>
    void attach(Controller &controller, CollectionService &service);

    std::unique_ptr<ServiceFixture> m_fixture;
    NotificationCenter m_notifications;
    LibraryWindowBindingsStub m_presenter;
};

void TestCollectionsEndToEnd::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
}

void TestCollectionsEndToEnd::cleanup()
{
    m_fixture.reset();
}

std::unique_ptr<BackendClient> TestCollectionsEndToEnd::client()
{
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = m_fixture->url();
    endpoints.backendAnonKey = m_fixture->anonKey();
    BackendOptions options;
    options.clock = &m_fixture->clock;
    return std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
}

std::unique_ptr<BackendClient> TestCollectionsEndToEnd::signUp(const QString &email)
{
    std::unique_ptr<BackendClient> app = client();
    const auto signedUp = await(app->auth()->signUp(email, QStringLiteral("secret-pass")));
    if (!signedUp)
        qWarning() << "sign-up failed:" << signedUp.error().message;
    return app;
}

std::unique_ptr<BackendClient> TestCollectionsEndToEnd::signIn(const QString &email)
{
    std::unique_ptr<BackendClient> app = client();
    const auto signedIn = await(app->auth()->signIn(email, QStringLiteral("secret-pass")));
    if (!signedIn)
        qWarning() << "sign-in failed:" << signedIn.error().message;
    return app;
}

template<typename Controller>
void TestCollectionsEndToEnd::attach(Controller &controller, CollectionService &service)
{
    controller.setCollectionService(&service);
    controller.setBindings(&m_presenter);
    controller.setNotifications(&m_notifications);
    controller.setClock(&m_fixture->clock);
}

void TestCollectionsEndToEnd::createsFillsEditsAndGuardsCollections()
{
    std::unique_ptr<BackendClient> ada = signUp(QStringLiteral("ada@example.com"));
    QVERIFY(ada->auth()->currentUser());
    const QString adaId = UuidText::upper(UuidText::parse(ada->auth()->currentUser()->id).value_or(QUuid()));
    const QString design = UuidText::upper(QUuid::createUuid());
    const BackendResult inserted = await(ada->from(QStringLiteral("samples"))
                                             .insert(QJsonObject{{"id", design}, {"user_id", adaId},
                                                                 {"name", "Checkout"}, {"category_name", "Forms"}})
                                             .execute());
    QVERIFY2(inserted.has_value(), qPrintable(inserted ? QString() : inserted.error().message));
    CollectionService collections(*ada);

    // Two collections from the new-collection sheet, one private.
    NewCollectionModel first;
    attach(first, collections);
    first.setName(QStringLiteral("  Moodboard  "));
    first.create();
    QTRY_VERIFY(first.isCreated());
    QCOMPARE(first.createdLine(), "“Moodboard” is ready");
    NewCollectionModel second;
    attach(second, collections);
    second.setName(QStringLiteral("Brand"));
    second.setIsPublic(false);
    second.create();
    QTRY_VERIFY(second.isCreated());
    QCOMPARE(m_presenter.collectionsCreated, 2);
    const QUuid moodboard = first.createdCollection()->id;
    const QUuid brand = second.createdCollection()->id;

    // The design into both, then out of one, through the picker.
    CollectionPickerModel picker;
    attach(picker, collections);
    picker.setSampleId(design);
    picker.load();
    QTRY_VERIFY(!picker.isLoading());
    QCOMPARE(picker.collections().size(), 2);
    picker.toggle(UuidText::upper(moodboard));
    picker.toggle(UuidText::upper(brand));
    QCOMPARE(picker.saveButtonTitle(), "Save to Collections");
    QSignalSpy saved(&picker, &CollectionPickerModel::finished);
    picker.save();
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toBool(), true);

    CollectionPickerModel again;
    attach(again, collections);
    again.setSampleId(design);
    again.load();
    QTRY_VERIFY(!again.isLoading());
    QCOMPARE(again.selectedIds().size(), 2);
    again.toggle(UuidText::upper(brand));
    QCOMPARE(again.saveButtonTitle(), "Update");
    QSignalSpy updated(&again, &CollectionPickerModel::finished);
    again.save();
    QTRY_COMPARE(updated.size(), 1);
    const auto memberships = await(collections.fetchCollectionIDsContainingSample(QUuid(design)));
    QVERIFY(memberships.has_value());
    QCOMPARE(*memberships, QSet<QUuid>{moodboard});
    const auto counted = await(collections.fetchCollection(moodboard));
    QVERIFY(counted.has_value());
    QCOMPARE(counted->itemCount, qint64(1));

    // The edit sheet renames it and makes it private; the slug stays.
    CollectionEditModel edit;
    attach(edit, collections);
    edit.setCollection(*counted);
    edit.setName(QStringLiteral("Mood board"));
    edit.setDescription(QStringLiteral("Spring launch"));
    edit.setIsPublic(false);
    QSignalSpy edited(&edit, &CollectionEditModel::finished);
    edit.saveIfChanged();
    QTRY_COMPARE(edited.size(), 1);
    const auto stored = await(collections.fetchCollection(moodboard));
    QVERIFY(stored.has_value());
    QCOMPARE(stored->name, "Mood board");
    QCOMPARE(stored->description.value_or(QString()), "Spring launch");
    QCOMPARE(stored->slug.value_or(QString()), "moodboard");
    QVERIFY(!stored->isPublic);

    // A portfolio project from the new-project sheet.
    PortfolioService portfolio(*ada);
    NewProjectModel project;
    attach(project, collections);
    project.setPortfolioService(&portfolio);
    project.setTitle(QStringLiteral(" Brand refresh "));
    QSignalSpy created(&project, &NewProjectModel::finished);
    project.create();
    QTRY_COMPARE(created.size(), 1);
    QCOMPARE(m_presenter.projectsCreated, 1);
    const auto projects = await(portfolio.fetchProjects());
    QVERIFY(projects.has_value());
    QCOMPARE(projects->size(), 1);
    QCOMPARE(projects->first().title, "Brand refresh");

    // Another account's edit reaches no row: the failure line, and nothing changes.
    std::unique_ptr<BackendClient> bob = signUp(QStringLiteral("bob@example.com"));
    CollectionService bobsCollections(*bob);
    CollectionEditModel intruder;
    attach(intruder, bobsCollections);
    intruder.setCollection(*stored);
    intruder.setName(QStringLiteral("Taken over"));
    QSignalSpy intruded(&intruder, &CollectionEditModel::finished);
    intruder.save();
    QTRY_VERIFY(!intruder.isSaving());
    QCOMPARE(intruder.saveError(), "Your changes haven’t been saved. Please try again.");
    QVERIFY(intruded.isEmpty());
    const auto untouched = await(collections.fetchCollection(moodboard));
    QVERIFY(untouched.has_value());
    QCOMPARE(untouched->name, "Mood board");
}

void TestCollectionsEndToEnd::showsGridPageAndSidebar()
{
    m_fixture->signUp(QStringLiteral("ana@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ana"));
    std::unique_ptr<BackendClient> ana = signIn(QStringLiteral("ana@example.com"));
    QVERIFY(ana->auth()->currentUser());
    const QString anaId = UuidText::upper(UuidText::parse(ana->auth()->currentUser()->id).value_or(QUuid()));
    QList<QUuid> designs;
    for (const QString &name : {QStringLiteral("Checkout"), QStringLiteral("Hero")}) {
        const QUuid id = QUuid::createUuid();
        const BackendResult inserted = await(ana->from(QStringLiteral("samples"))
                                                 .insert(QJsonObject{{"id", UuidText::upper(id)}, {"user_id", anaId},
                                                                     {"name", name}, {"category_name", "Cards"},
                                                                     {"is_public", true}})
                                                 .execute());
        QVERIFY(inserted.has_value());
        designs.append(id);
    }
    CollectionService collections(*ana);
    const auto moodboard = await(collections.createCollection(QStringLiteral("Moodboard"), true));
    const auto secret = await(collections.createCollection(QStringLiteral("Secret"), false));
    QVERIFY(moodboard.has_value() && secret.has_value());
    QVERIFY(await(collections.addSampleToCollections(designs[0], {moodboard->id, secret->id})).has_value());
    QVERIFY(await(collections.addSampleToCollections(designs[1], {moodboard->id})).has_value());

    // The grid and the sidebar list both, with their counts.
    CollectionsGridModel grid;
    grid.setNotifications(&m_notifications);
    grid.setCollectionService(&collections);
    grid.appear();
    QTRY_COMPARE(grid.state(), CollectionsGridModel::State::Grid);
    QCOMPARE(grid.cards().size(), 2);
    SidebarModel sidebar;
    sidebar.setNotifications(&m_notifications);
    sidebar.setCollectionService(&collections);
    sidebar.loadCollections();
    QTRY_COMPARE(sidebar.visibleCollections().size(), 2);
    QMap<QString, int> counts;
    for (const QVariant &row : sidebar.visibleCollections())
        counts.insert(row.toMap().value("name").toString(), row.toMap().value("itemCount").toInt());
    QCOMPARE(counts, (QMap<QString, int>{{"Moodboard", 2}, {"Secret", 1}}));

    // The page, its public link, and a removal.
    CollectionDetailModel page;
    page.setNotifications(&m_notifications);
    page.setClock(&m_fixture->clock);
    page.setCollectionService(&collections);
    page.setCollection(*moodboard);
    page.appear();
    QTRY_COMPARE(page.state(), CollectionDetailModel::State::Filled);
    QCOMPARE(page.samples().size(), 2);
    QCOMPARE(page.metaText().section(QStringLiteral(" · "), 0, 1), "2 references · Public");
    const std::optional<QUrl> link = CollectionDetailModel::shareURL(page.currentCollection(), QStringLiteral("ana"), m_fixture->url());
    QVERIFY(link);
    QCOMPARE(link->path(), "/ana/c/moodboard");
    QCOMPARE(m_fixture->send("GET", link->path(QUrl::FullyEncoded).toLatin1()).status, 200);
    page.remove(UuidText::upper(designs[0]));
    QTRY_COMPARE(page.samples().size(), 1);
    QTRY_COMPARE(page.currentCollection().itemCount, qint64(1));

    // Another account sees the public collection only.
    m_fixture->signUp(QStringLiteral("bo@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bo"));
    std::unique_ptr<BackendClient> bo = signIn(QStringLiteral("bo@example.com"));
    const BackendResult visible = await(bo->from(QStringLiteral("collections")).select(QStringLiteral("id")).execute());
    QVERIFY(visible.has_value());
    QCOMPARE(visible->rows.size(), 1);
    QCOMPARE(QUuid(visible->rows.first().toObject().value("id").toString()), moodboard->id);
    CollectionService bosCollections(*bo);
    CollectionDetailModel visitor;
    visitor.setNotifications(&m_notifications);
    visitor.setCollectionService(&bosCollections);
    visitor.setCollection(*secret);
    visitor.appear();
    QTRY_VERIFY(visitor.state() != CollectionDetailModel::State::Loading);
    QVERIFY(visitor.samples().isEmpty());
}

// A collection card's tile loads the screenshot of its design as the storage server renders it
// at the card's size: a square cut from the middle of the picture.
void TestCollectionsEndToEnd::cardsShowPicturesTheServerRenders()
{
    m_fixture->signUp(QStringLiteral("ana@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ana"));
    std::unique_ptr<BackendClient> ana = signIn(QStringLiteral("ana@example.com"));
    QVERIFY(ana->auth()->currentUser());
    const QUuid anaId = UuidText::parse(ana->auth()->currentUser()->id).value_or(QUuid());
    const QString path = UuidText::lower(anaId) + QStringLiteral("/checkout.png");

    // A 1280 × 800 screenshot: red sides around a blue middle of 800 × 800.
    QImage screenshot(1280, 800, QImage::Format_RGB32);
    screenshot.fill(Qt::red);
    QPainter(&screenshot).fillRect(240, 0, 800, 800, Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(screenshot.save(&buffer, "PNG"));
    UploadOptions options;
    options.contentType = QStringLiteral("image/png");
    QVERIFY(await(ana->storage(QStringLiteral("screenshots")).upload(path, png, options)).has_value());
    const QUuid design = QUuid::createUuid();
    QVERIFY(await(ana->from(QStringLiteral("samples"))
                      .insert(QJsonObject{{"id", UuidText::upper(design)}, {"user_id", UuidText::upper(anaId)},
                                          {"name", "Checkout"}, {"category_name", "Cards"}, {"is_public", true},
                                          {"screenshot_path", path}})
                      .execute())
                .has_value());
    CollectionService collections(*ana);
    const auto moodboard = await(collections.createCollection(QStringLiteral("Moodboard"), true));
    QVERIFY(moodboard.has_value());
    QVERIFY(await(collections.addSampleToCollections(design, {moodboard->id})).has_value());

    BoardCardModel card;
    card.setCollectionService(&collections);
    card.setCollectionId(UuidText::upper(moodboard->id));
    card.setItemCount(1);
    card.setPreviewPixels(276);
    card.appear();
    QTRY_COMPARE(card.previewPaths(), QStringList{path});
    const QUrl picture(card.mosaicPictureURLs().value(0));
    QCOMPARE(picture.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
             "/storage/v1/render/image/public/screenshots/" + path + "?width=320&height=320&quality=80&resize=cover");

    StorageImageLoader::Environment environment;
    environment.backend = [&ana] { return ana.get(); };
    environment.currentUserId = [&ana] { return ana->auth()->currentUser()->id; };
    StorageImageLoader images(environment);
    const StorageImageResult loaded = await(images.image(picture, 2 * card.pictureSide()));
    QVERIFY2(loaded.has_value(), qPrintable(loaded ? QString() : message(loaded.error())));
    QCOMPARE(loaded->size(), QSize(320, 320));
    QCOMPARE(loaded->pixelColor(4, 160), QColor(Qt::blue));
    QCOMPARE(loaded->pixelColor(315, 160), QColor(Qt::blue));
}

QTEST_MAIN(TestCollectionsEndToEnd)
#include "tst_e2e_collections.moc"
