// The token review editor's model: its start from the review, the collections text, the save
// button, the palette, tags and custom categories, and both saves with their outcomes.
#include "BackendRoundTrip.h"
#include "CaptureSaveFixture.h"
#include "DateCoding.h"
#include "JsonAssert.h"
#include "PortfolioService.h"
#include "TokenReviewModel.h"

#include <QTest>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;
using Type = CaptureManager::UploadType;

namespace {

QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QString upper(int n)
{
    return UuidText::upper(uuid(n));
}

Collection collection(int n, const QString &name)
{
    Collection c;
    c.id = uuid(n);
    c.name = name;
    return c;
}

CustomCategory custom(const QString &name)
{
    return {QUuid::createUuid(), name, QStringLiteral("star"), QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC)};
}

Project project(int n, const QByteArray &categories)
{
    Project p;
    p.id = uuid(n);
    p.name = QStringLiteral("Project %1").arg(n);
    p.icon = QStringLiteral("folder");
    p.createdAt = QDateTime(QDate(2025, 1, n), QTime(9, 0), Qt::UTC);
    p.updatedAt = p.createdAt;
    p.customCategoriesData = categories;
    return p;
}

QByteArray list(const QStringList &names)
{
    QList<CustomCategory> categories;
    for (const QString &name : names)
        categories.append(custom(name));
    return *CustomCategory::encodeList(categories);
}

QStringList names(const QByteArray &data)
{
    QStringList out;
    for (const CustomCategory &category : CustomCategory::decodeList(data).value_or(QList<CustomCategory>()))
        out.append(category.name);
    return out;
}

CaptureManager::Review reviewed()
{
    CaptureManager::Review r;
    r.name = QStringLiteral("Checkout");
    r.category = QStringLiteral("Forms");
    r.tokens.colors = {ColorToken(QStringLiteral("#112233"), QStringLiteral("background"))};
    r.note = QStringLiteral("calm greens");
    r.tags = {QStringLiteral("calm")};
    r.isPublic = true;
    return r;
}

PortfolioProject portfolioProject()
{
    PortfolioProject p;
    p.id = uuid(70);
    p.userId = QUuid::fromString(AccountTest::userId);
    p.title = QStringLiteral("Brand refresh");
    return p;
}

// A signed-in capture manager in review, and the editor's model on it.
struct Fixture : SaveFixture
{
    explicit Fixture(const QJsonObject &profile = AccountTest::profileRow())
        : SaveFixture(profile)
        , portfolio(*client)
        , model(clock, notifications)
    {
        model.setPortfolioService(&portfolio);
    }

    // The flow of `type` in review of `payload`; `chosen` is the portfolio project picked.
    void start(Type type, const CaptureManager::Review &payload = reviewed(),
               const std::optional<PortfolioProject> &chosen = std::nullopt)
    {
        capture->prepareNewUpload(std::nullopt, std::nullopt);
        capture->setState(State::choosing, picture());
        capture->chooseUploadType(type);
        if (chosen)
            capture->setSelectedPortfolioProject(chosen);
        capture->setReviewing(picture(), payload);
        model.setCaptureManager(capture.get());
    }

    bool settleOn(const std::function<bool()> &done) { return settle(done, 0); }

    PortfolioService portfolio;
    TokenReviewModel model;
};

} // namespace

class TestTokenReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEditorStartsFromTheReviewAndTheUploadOptions()
    {
        Fixture f;
        f.capture->setActiveProjectID(uuid(5));
        CaptureManager::Review payload = reviewed();
        payload.note.reset();
        payload.isPublic = false;
        f.capture->prepareNewUpload(uuid(9), std::nullopt); // started from a collection
        f.capture->setState(State::choosing, picture());
        f.capture->chooseUploadType(Type::inspiration);
        f.capture->setReviewing(picture(), payload);
        f.model.setCaptureManager(f.capture.get());
        f.fake.on("GET", "/rest/v1/collections", ScriptedResponse::json(QJsonArray{}));
        f.model.appear();

        QCOMPARE(f.model.name(), QStringLiteral("Checkout"));
        QCOMPARE(f.model.selectedCategory(), QStringLiteral("Forms"));
        QCOMPARE(f.model.note(), QString());
        QCOMPARE(f.model.tags(), QStringList{"calm"});
        QVERIFY(!f.model.isPublic());
        QCOMPARE(f.model.selectedProjectID(), std::optional<QUuid>(uuid(5)));
        QCOMPARE(f.model.selectedCollectionIdSet(), QSet<QUuid>{uuid(9)});
        QCOMPARE(f.model.noteLabel(), QStringLiteral("Why you like it"));
        QCOMPARE(f.model.notePlaceholder(), QStringLiteral("What caught your eye?"));
    }

    void appearingLoadsWhatTheDestinationNeeds_data()
    {
        QTest::addColumn<Type>("type");
        QTest::newRow("inspiration: collections") << Type::inspiration;
        QTest::newRow("own work: projects") << Type::portfolio;
    }

    void appearingLoadsWhatTheDestinationNeeds()
    {
        QFETCH(Type, type);
        Fixture f;
        f.fake.on("GET", "/rest/v1/collections", ScriptedResponse::error(500, "500", "down"));
        f.fake.on("GET", "/rest/v1/portfolio_projects", ScriptedResponse::error(500, "500", "down"));
        f.start(type);
        f.model.appear();
        const bool portfolio = type == Type::portfolio;
        QVERIFY(f.settleOn([&] { return !f.model.projectsError().isEmpty() || !f.model.collectionsError().isEmpty(); }));
        QCOMPARE(f.model.projectsError(), portfolio ? QStringLiteral("Couldn’t load projects. Go back and try again.") : QString());
        QCOMPARE(f.model.collectionsError(),
                 portfolio ? QString() : QStringLiteral("Couldn’t load your collections. Please try again."));
        QVERIFY(!f.model.isLoadingCollections());
        QCOMPARE(f.fake.requestsTo("GET", "/rest/v1/collections").isEmpty(), portfolio);
        QCOMPARE(f.fake.requestsTo("GET", "/rest/v1/portfolio_projects").isEmpty(), !portfolio);
        QCOMPARE(f.model.noteLabel(), portfolio ? QStringLiteral("Description") : QStringLiteral("Why you like it"));
    }

    void collectionsSummary_data()
    {
        QTest::addColumn<QList<QUuid>>("selected");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("summary");
        QTest::newRow("nothing chosen") << QList<QUuid>{} << true << "All Saves only · Choose collections";
        QTest::newRow("one") << QList<QUuid>{uuid(2)} << true << "Beta";
        QTest::newRow("in the loaded order") << QList<QUuid>{uuid(3), uuid(1)} << true << "Alpha, Gamma";
        QTest::newRow("one not loaded") << QList<QUuid>{uuid(9)} << true << "1 collection selected";
        QTest::newRow("two not loaded") << QList<QUuid>{uuid(8), uuid(9)} << true << "2 collections selected";
        QTest::newRow("one of two not loaded") << QList<QUuid>{uuid(1), uuid(9)} << true << "2 collections selected";
        QTest::newRow("before the load") << QList<QUuid>{uuid(1), uuid(2), uuid(3)} << false << "3 collections selected";
    }

    void collectionsSummary()
    {
        QFETCH(QList<QUuid>, selected);
        QFETCH(bool, loaded);
        QFETCH(QString, summary);
        const QList<Collection> available{collection(1, "Alpha"), collection(2, "Beta"), collection(3, "Gamma")};
        QCOMPARE(TokenReviewModel::collectionsSummary(QSet<QUuid>(selected.begin(), selected.end()),
                                                      loaded ? available : QList<Collection>()),
                 summary);
    }

    // Checked in the sheet, shown on the row, and sent with the save, not before.
    void chosenCollectionsReachTheStoreOnlyWithTheSave()
    {
        Fixture f;
        f.fake.on("GET", "/rest/v1/collections",
                  ScriptedResponse::json(QJsonArray{QJsonObject{{"id", upper(1)}, {"user_id", AccountTest::userIdUpper}, {"name", "Alpha"}},
                                                    QJsonObject{{"id", upper(2)}, {"user_id", AccountTest::userIdUpper}, {"name", "Beta"}}}));
        f.start(Type::inspiration);
        f.model.appear();
        QVERIFY(f.settleOn([&] { return f.model.collections().size() == 2; }));
        f.model.toggleCollection(UuidText::lower(uuid(2)));
        f.model.toggleCollection(UuidText::lower(uuid(1)));
        f.model.toggleCollection(UuidText::lower(uuid(2)));
        QCOMPARE(f.model.collectionsSummary(), QStringLiteral("Alpha"));
        QVERIFY(f.capture->selectedCollectionIdsForSave().isEmpty());

        f.answerStore();
        f.model.save();
        QVERIFY(f.settleOn([&] { return f.capture->state() == State::saved; }));
        const QJsonValue items = f.fake.requestsTo("POST", "/rest/v1/collection_items").first().json();
        QCOMPARE(items.toArray().first().toObject().value("collection_id").toString(), upper(1));
    }

    void saveLabelAndEnabling_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<bool>("projectChosen");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("library") << Type::inspiration << false << false << "Save to library" << false;
        QTest::newRow("project not chosen") << Type::portfolio << false << false << "Save to project" << true;
        QTest::newRow("project chosen") << Type::portfolio << true << false << "Save to project" << false;
        QTest::newRow("library saving") << Type::inspiration << false << true << "Saving…" << true;
        QTest::newRow("project saving") << Type::portfolio << true << true << "Saving…" << true;
    }

    void saveLabelAndEnabling()
    {
        QFETCH(Type, type);
        QFETCH(bool, projectChosen);
        QFETCH(bool, saving);
        QFETCH(QString, label);
        QFETCH(bool, disabled);
        Fixture f;
        f.start(type, reviewed(), projectChosen ? std::optional(portfolioProject()) : std::nullopt);
        f.capture->setIsSavingCapture(saving);
        QCOMPARE(f.model.saveLabel(), label);
        QCOMPARE(f.model.isSaveDisabled(), disabled);
        QCOMPARE(f.model.isSaving(), saving);

        // A disabled save does nothing.
        f.model.save();
        if (disabled)
            QCOMPARE(f.capture->isSavingCapture(), saving);
        f.capture->setIsSavingCapture(false);
    }

    void tagRules_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("tagsAfter");
        QTest::addColumn<QString>("inputAfter");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("trimmed, lower case") << QStringList{"calm"} << "  Dark Mode\t" << QStringList{"calm", "dark mode"} << "" << true;
        QTest::newRow("already there") << QStringList{"dark mode"} << "Dark Mode" << QStringList{"dark mode"} << "Dark Mode" << true;
        QTest::newRow("blank closes") << QStringList{"calm"} << " \t " << QStringList{"calm"} << " \t " << false;
        QTest::newRow("empty closes") << QStringList{} << "" << QStringList{} << "" << false;
        QTest::newRow("inner spaces kept") << QStringList{} << "Soft  UI" << QStringList{"soft  ui"} << "" << true;
    }

    void tagRules()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, input);
        QFETCH(QStringList, tagsAfter);
        QFETCH(QString, inputAfter);
        QFETCH(bool, stillOpen);
        Fixture f;
        CaptureManager::Review payload = reviewed();
        payload.tags = tags;
        f.start(Type::inspiration, payload);
        f.model.beginAddingTag();
        QVERIFY(f.model.isAddingTag());
        f.model.setTagInput(input);
        f.model.addTag();
        QCOMPARE(f.model.tags(), tagsAfter);
        QCOMPARE(f.model.tagInput(), inputAfter);
        QCOMPARE(f.model.isAddingTag(), stillOpen);
    }

    void removingAChipRemovesEveryEqualTag()
    {
        Fixture f;
        CaptureManager::Review payload = reviewed();
        payload.tags = {"a", "b", "a", "c"};
        f.start(Type::inspiration, payload);
        f.model.removeTag("a");
        QCOMPARE(f.model.tags(), (QStringList{"b", "c"}));
    }

    void collapsedPalette_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("swatches");
        QTest::addColumn<QString>("more");
        QTest::newRow("none") << 0 << 0 << "";
        QTest::newRow("six") << 6 << 6 << "";
        QTest::newRow("seven") << 7 << 6 << "+1";
        QTest::newRow("ten") << 10 << 6 << "+4";
    }

    void collapsedPalette()
    {
        QFETCH(int, count);
        QFETCH(int, swatches);
        QFETCH(QString, more);
        Fixture f;
        CaptureManager::Review payload = reviewed();
        payload.tokens.colors.clear();
        for (int i = 0; i < count; ++i)
            payload.tokens.colors.append(ColorToken(QStringLiteral("#%1%1%1").arg(i * 20 + 10, 2, 16, QLatin1Char('0')), {}));
        f.start(Type::inspiration, payload);
        QCOMPARE(f.model.swatches().size(), swatches);
        QCOMPARE(f.model.moreColorsText(), more);
        if (count > 0)
            QCOMPARE(f.model.swatches().first().value<QColor>(), QColor(10, 10, 10));
    }

    void paletteEditsAndAdditions()
    {
        Fixture f;
        CaptureManager::Review payload = reviewed();
        payload.tokens.colors = {ColorToken("#000000", "text"), ColorToken("#FFAA00", "accent")};
        f.start(Type::inspiration, payload);

        QCOMPARE(f.model.addColor(), 2); // also when black is there already
        f.model.setColorHex(1, QString()); // cleared: drawn black
        f.model.setColorRole(0, " Body ");
        f.model.setColorHex(7, "#123456"); // no such entry
        const QList<ColorToken> &colors = f.model.tokens().colors;
        QCOMPARE(colors.size(), 3);
        QCOMPARE(colors.at(0).role, QStringLiteral(" Body "));
        QCOMPARE(colors.at(1).hex, QString());
        QCOMPARE(colors.at(2).hex, QStringLiteral("#000000"));
        QCOMPARE(colors.at(2).role, QString());
        QCOMPARE(f.model.colors().at(1).toMap().value("color").value<QColor>(), QColor(Qt::black));
        QCOMPARE(f.model.colorCount(), 3);
    }

    // What "Add" of the new-category row does with the typed name, and where the category is
    // stored: a list that does not decode is never written over.
    void customCategories_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("changed"); // the project that takes it; -1 none, the count for a new one
        QTest::addColumn<QStringList>("stored"); // that project's list afterwards

        const Project first = project(1, list({"Posters"}));
        const Project second = project(2, list({"Menus"}));
        const Project unreadable = project(3, QByteArray("[{\"name\":\"Kept\"}]"));
        QTest::newRow("built-in name") << QList<Project>{first} << "Cards" << "Cards" << -1 << QStringList{};
        QTest::newRow("built-in name in lower case") << QList<Project>{first} << " cards\t" << "cards" << 0
                                                     << QStringList{"Posters", "cards"};
        QTest::newRow("another project's category") << QList<Project>{first, second} << "Menus" << "Menus" << -1
                                                     << QStringList{};
        QTest::newRow("no projects") << QList<Project>{} << "Badges" << "Badges" << 0 << QStringList{"Badges"};
        QTest::newRow("empty list") << QList<Project>{project(4, QByteArray())} << "Badges" << "Badges" << 0
                                    << QStringList{"Badges"};
        QTest::newRow("first list unreadable") << QList<Project>{unreadable, second} << "Badges" << "Badges" << 1
                                               << QStringList{"Menus", "Badges"};
        QTest::newRow("no list readable") << QList<Project>{unreadable} << "Badges" << "Badges" << 1
                                          << QStringList{"Badges"};
    }

    void customCategories()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(int, changed);
        QFETCH(QStringList, stored);
        Fixture f;
        f.fake.on("POST", "/rest/v1/projects", ScriptedResponse::json(QJsonArray{}, 201));
        f.library.setProjects(projects);
        f.start(Type::inspiration);
        f.model.toggleAddCategory();
        QVERIFY(f.model.isAddingCategory());
        f.model.setNewCategoryName(typed);
        QVERIFY(f.model.canAddCategory());
        f.model.addCustomCategory();

        QCOMPARE(f.model.selectedCategory(), selected);
        QCOMPARE(f.model.newCategoryName(), QString());
        QVERIFY(!f.model.isAddingCategory());
        const QList<Project> after = f.library.projects();
        QCOMPARE(after.size(), projects.size() + (changed == projects.size() ? 1 : 0));
        for (int i = 0; i < projects.size(); ++i) {
            if (i != changed)
                QCOMPARE(after.at(i).customCategoriesData, projects.at(i).customCategoriesData); // byte for byte
        }
        if (changed < 0) {
            QVERIFY(BackendRoundTrip::roundTrip(f.client->transport()));
            QVERIFY(f.fake.requestsTo("POST", "/rest/v1/projects").isEmpty());
            return;
        }
        const Project &taker = after.at(changed);
        QCOMPARE(names(taker.customCategoriesData), stored);
        if (changed == projects.size()) {
            QCOMPARE(taker.name, QStringLiteral("General"));
            QCOMPARE(taker.icon, QStringLiteral("folder"));
        } else {
            QCOMPARE(taker.updatedAt, projects.at(changed).updatedAt);
        }
        const CustomCategory added = CustomCategory::decodeList(taker.customCategoriesData)->last();
        QCOMPARE(added.icon, QStringLiteral("folder"));
        QCOMPARE(added.createdAt, f.clock.now());
        QVERIFY(f.model.customCategories().contains(added));

        QVERIFY(f.settleOn([&] { return !f.fake.requestsTo("POST", "/rest/v1/projects").isEmpty(); }));
        const QJsonObject row = f.fake.requestsTo("POST", "/rest/v1/projects").first().json().toObject();
        QCOMPARE(row.value("id").toString(), UuidText::upper(taker.id));
        QCOMPARE(names(QByteArray::fromBase64(row.value("custom_categories_data").toString().toLatin1())), stored);
    }

    void aBlankCategoryNameAddsNothing()
    {
        Fixture f;
        f.start(Type::inspiration);
        f.model.toggleAddCategory();
        f.model.setNewCategoryName(" \t ");
        QVERIFY(!f.model.canAddCategory());
        f.model.addCustomCategory();
        QCOMPARE(f.model.selectedCategory(), QStringLiteral("Forms"));
        QVERIFY(f.model.isAddingCategory());
        QVERIFY(f.library.projects().isEmpty());
    }

    // A blank name is stored as "Untitled" and a blank note as none; the editor keeps what
    // was typed.
    void aLibrarySaveWritesTheEditedDesign()
    {
        Fixture f;
        f.start(Type::inspiration);
        f.answerStore();
        f.model.setName(" \t ");
        f.model.setNote("  \t");
        f.model.setColorHex(0, "#ABCDEF");
        f.model.selectCategory("Cards");
        f.model.setIsPublic(false);
        f.model.save();
        QVERIFY(f.settleOn([&] { return f.capture->state() == State::saved; }));

        QJsonObject row = f.fake.requestsTo("POST", "/rest/v1/samples").first().json().toObject();
        const QJsonObject tokens = row.take("tokens_data").toObject();
        QCOMPARE(tokens.value("colors").toArray().first().toObject().value("hex").toString(), QStringLiteral("#ABCDEF"));
        VORLA_COMPARE_JSON(row, (QJsonObject{{"id", UuidText::upper(f.capture->uploadCommit()->referenceID())},
                                             {"user_id", AccountTest::userIdUpper},
                                             {"name", "Untitled"},
                                             {"category_name", "Cards"},
                                             {"color_hexes", QJsonArray{"#ABCDEF"}},
                                             {"tags_raw", "calm"},
                                             {"is_favorite", false},
                                             {"is_archived", false},
                                             {"is_public", false},
                                             {"screenshot_path", f.objectPath()},
                                             {"created_at", DateCoding::toIso8601(f.clock.now())},
                                             {"updated_at", DateCoding::toIso8601(f.clock.now())}}));
        QCOMPARE(f.capture->saved().name, QStringLiteral("Untitled"));
        QCOMPARE(f.model.name(), QStringLiteral(" \t "));
    }

    // A failed save leaves every edit in the editor and the button ready again.
    void aFailedLibrarySaveKeepsTheEdits()
    {
        Fixture f;
        f.start(Type::inspiration);
        f.answerStore(200, 500);
        f.model.setName("  Login card ");
        f.model.setColorHex(0, "#ABCDEF");
        f.model.beginAddingTag();
        f.model.setTagInput("Dark");
        f.model.addTag();
        f.model.save();
        QVERIFY(f.model.isSaving());
        QCOMPARE(f.model.saveLabel(), QStringLiteral("Saving…"));
        QVERIFY(f.settleOn([&] { return !f.model.isSaving(); }));

        QCOMPARE(f.capture->state(), State::reviewing);
        QCOMPARE(f.model.saveError(),
                 QStringLiteral("Couldn’t save this upload. Your image and edits are still here. Please try again."));
        QVERIFY(!f.model.isSaveDisabled());
        QCOMPARE(f.model.saveLabel(), QStringLiteral("Save to library"));
        QCOMPARE(f.model.name(), QStringLiteral("  Login card "));
        QCOMPARE(f.model.tokens().colors.first().hex, QStringLiteral("#ABCDEF"));
        QCOMPARE(f.model.tags(), (QStringList{"calm", "dark"}));
        QCOMPARE(f.capture->review().name, QStringLiteral("Login card")); // the attempt's values

        // "Analyze again" carries that attempt's trimmed note and nothing else.
        f.model.setNote("  warm  ");
        f.model.analyzeAgain();
        QCOMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->extractingNote(), std::optional<QString>("calm greens"));
    }

    // A portfolio item's share link: "<web host>/<username>/portfolio/<lower-case id>", only
    // for a public item of an account with a username.
    void portfolioSave_data()
    {
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QJsonValue>("username");
        QTest::addColumn<QString>("link");
        QTest::newRow("public") << true << QJsonValue("ann") << "https://vorla.app/ann/portfolio/";
        QTest::newRow("private") << false << QJsonValue("ann") << "";
        QTest::newRow("no username") << true << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("empty username") << true << QJsonValue("") << "";
    }

    void portfolioSave()
    {
        QFETCH(bool, isPublic);
        QFETCH(QJsonValue, username);
        QFETCH(QString, link);
        Fixture f(AccountTest::profileRow(username));
        f.start(Type::portfolio, reviewed(), portfolioProject());
        const QString image = UuidText::lower(f.capture->uploadCommit()->referenceID());
        const QString object = QStringLiteral("%1/%2.png").arg(AccountTest::userId, image);
        f.fake.on("POST", "/storage/v1/object/portfolio/" + object, ScriptedResponse::json(QJsonObject{{"Key", object}}));
        f.fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
        const QJsonObject stored{{"id", f.capture->uploadCommit()->referenceID().toString(QUuid::WithoutBraces).toUpper()},
                                 {"project_id", upper(70)}, {"user_id", AccountTest::userIdUpper},
                                 {"is_public", isPublic}, {"sort_order", 0}};
        f.fake.on("POST", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{stored}, 201));
        f.posted.clear();
        f.model.setName("   ");
        f.model.setNote(" A poster series ");
        f.model.setIsPublic(isPublic);
        f.model.save();
        QVERIFY(f.model.isSavingPortfolio());
        QVERIFY(f.capture->isSavingCapture());
        QVERIFY(f.settleOn([&] { return f.capture->state() == State::saved && !f.capture->isSavingCapture(); }));

        const QJsonObject row = f.fake.requestsTo("POST", "/rest/v1/portfolio_items").first().json().toObject();
        QCOMPARE(row.value("title").toString(), QStringLiteral("Untitled")); // the service's word for none
        QCOMPARE(row.value("description").toString(), QStringLiteral("A poster series"));
        QCOMPARE(row.value("category_name").toString(), QStringLiteral("Forms"));
        QCOMPARE(row.value("is_public").toBool(), isPublic);
        QCOMPARE(f.capture->saved().name, QStringLiteral("Untitled"));
        QCOMPARE(f.capture->saved().sampleID, f.capture->uploadCommit()->referenceID());
        const QString shown = f.capture->saved().shareURL ? f.capture->saved().shareURL->toString() : QString();
        QCOMPARE(shown, link.isEmpty() ? QString() : link + image);
        QCOMPARE(f.posted, QStringList{"libraryProjectsDidChange"});
        QVERIFY(f.analytics->captures().isEmpty());
        QVERIFY(!f.model.isSavingPortfolio());
    }

    void aFailedPortfolioSaveShowsTheServiceSentence()
    {
        Fixture f;
        f.start(Type::portfolio, reviewed(), portfolioProject());
        const QString object = QStringLiteral("%1/%2.png").arg(AccountTest::userId,
                                                               UuidText::lower(f.capture->uploadCommit()->referenceID()));
        f.fake.on("POST", "/storage/v1/object/portfolio/" + object, ScriptedResponse::error(413, "413", "Payload too large"));
        f.model.setName("Poster");
        f.model.save();
        QVERIFY(f.settleOn([&] { return !f.model.isSaving(); }));
        QCOMPARE(f.model.saveError(), QStringLiteral("Payload too large"));
        QCOMPARE(f.capture->state(), State::reviewing);
        QVERIFY(!f.model.isSaveDisabled());
        QCOMPARE(f.model.name(), QStringLiteral("Poster"));

        // The next attempt clears the sentence when it starts.
        f.model.save();
        QCOMPARE(f.model.saveError(), QString());
        QVERIFY(f.settleOn([&] { return !f.model.isSaving(); }));
    }

    void portfolioShareLinkForm_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("link");
        QTest::newRow("username") << "ann" << "https://vorla.app/ann/portfolio/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
        QTest::newRow("one path piece") << "a/b" << "https://vorla.app/a%2Fb/portfolio/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
        QTest::newRow("none") << "" << "";
    }

    void portfolioShareLinkForm()
    {
        QFETCH(QString, username);
        QFETCH(QString, link);
        const QUuid id = QUuid::fromString(QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
        const std::optional<QUrl> made = TokenReviewModel::portfolioShareURL(username, id);
        QCOMPARE(made ? made->toString(QUrl::FullyEncoded) : QString(), link);
    }
};

QTEST_MAIN(TestTokenReview)
#include "tst_tokenreview.moc"
