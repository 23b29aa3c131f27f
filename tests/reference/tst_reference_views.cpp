// The reference bar, its popovers and share controls, the edit sheet and the annotations page,
// drawn offscreen with fixture data and no QML warning.
#include "AnnotationsPageModel.h"
#include "MCPStatusService.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "RecordingPasteboard.h"
#include "ReferenceFixture.h"
#include "SavedSamplesService.h"
#include "SyncTestFixture.h"
#include "UuidText.h"
#include "WarningGuard.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

#include <functional>

using namespace ReferenceTest;

namespace {

// The colour each shown picture on the annotations page has near its bottom left corner, where
// no pin lies, as the window draws it.
QStringList pictureColours(QQuickWindow *window)
{
    const QImage shot = window->grabWindow();
    QStringList colours;
    QList<QQuickItem *> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        items.append(item->childItems());
        if (item->objectName() != QLatin1String("annotationPicture") || item->property("sourceSize").toSize().isEmpty())
            continue;
        const QPointF at = item->mapToScene(QPointF(item->width() * 0.2, item->height() * 0.85));
        colours.append(shot.pixelColor(at.toPoint()).name());
    }
    colours.sort();
    return colours;
}

// Each picture tile on the annotations page: whether it shows its picture or the placeholder,
// and whether it is drawn from its layer or as it is.
// Where each card's picture is in the window.
QList<QRectF> pictureRects(QQuickWindow *window)
{
    QList<QRectF> rects;
    QList<QQuickItem *> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        items.append(item->childItems());
        if (item->objectName() == QLatin1String("annotationPicture"))
            rects.append(item->mapRectToScene(item->boundingRect()));
    }
    return rects;
}

QStringList tileDrawing(QQuickWindow *window)
{
    QStringList tiles;
    QList<QQuickItem *> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        items.append(item->childItems());
        if (item->objectName() != QLatin1String("annotationPicture"))
            continue;
        QQuickItem *tile = item->parentItem()->parentItem()->parentItem(); // the fitted picture, the frame
        const auto *layer = tile->property("layer").value<QObject *>();
        tiles.append(QStringLiteral("%1, %2").arg(
            item->property("sourceSize").toSize().isEmpty() ? QStringLiteral("placeholder") : QStringLiteral("picture"),
            layer && layer->property("enabled").toBool() ? QStringLiteral("layer") : QStringLiteral("as it is")));
    }
    tiles.sort();
    return tiles;
}

QByteArray picture(const QColor &color, int width = 640, int height = 420)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return TestImages::png(image);
}

// A design page on the fake backend: `owner`'s design, public or not, its author "ana".
void answerDesign(FakeBackend &fake, const QString &owner, bool isPublic)
{
    fake.setHandler([owner, isPublic](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        if (r.path == "/rest/v1/samples")
            return ScriptedResponse::json(QJsonObject{{"name", "Pricing card"}, {"user_id", owner},
                                                      {"is_public", isPublic}, {"created_at", "2025-03-01T10:00:00Z"}});
        if (r.path == "/rest/v1/profiles")
            return ScriptedResponse::json(QJsonObject{{"id", owner}, {"username", "ana"}});
        if (r.path.startsWith("/storage/"))
            return ScriptedResponse{200, {{"Content-Type", "image/png"}}, picture(QColor("#3b5bdb"))};
        return ScriptedResponse::json(QJsonArray{});
    });
}

MCPStatusService::Environment quietStatus(Clock *clock)
{
    MCPStatusService::Environment environment;
    environment.backend = [] { return nullptr; };
    environment.currentUserId = [] { return QString(); };
    environment.defaults = [] { return nullptr; };
    environment.clock = clock;
    return environment;
}

// Qt's own file dialog's folder bar, where one is open under `from`.
QQuickItem *folderBarUnder(QQuickItem *from)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->inherits("QQuickFolderBreadcrumbBar"))
            return child;
        if (QQuickItem *found = folderBarUnder(child))
            return found;
    }
    return nullptr;
}

void click(QQuickItem *item)
{
    QVERIFY(item);
    QMetaObject::invokeMethod(item, "clicked");
}

QJsonObject annotation(int n, int design, const QString &body, const QJsonValue &sample, bool pinned, int minutesAgo)
{
    QJsonObject o{{"id", uuid(n)}, {"body", body},
                  {"created_at", QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-60 * minutesAgo).toString(Qt::ISODate)},
                  {"sample_id", uuid(design)}, {"samples", sample}};
    if (pinned) {
        o.insert("x", 0.2 + 0.15 * (n % 4));
        o.insert("y", 0.3 + 0.1 * (n % 3));
    }
    return o;
}

// The annotations page on `f`'s fake backend as the signed-in "ana" sees it, offscreen.
struct AnnotationsOnScreen
{
    explicit AnnotationsOnScreen(Fixture &f)
        : model(AnnotationsPageModel::Services{f.client.get(), &snapshot.clock(), &notifications, f.fake.url(), f.fake.url()})
    {
        model.setUsername(QStringLiteral("ana"));
    }
    bool load()
    {
        return snapshot.load("Vorla.Reference", "AnnotationsPage", {{"pageModel", QVariant::fromValue(&model)}},
                             {1100, 900});
    }

    NotificationCenter notifications;
    PageSnapshot snapshot{QStringLiteral("reference")};
    AnnotationsPageModel model;
};

// The annotations page offscreen, on a fake backend that answers thirty designs of "ana", each
// with one note ("Note n" on "Design n"), the first the newest.
struct ThirtyDesignsOnScreen
{
    ThirtyDesignsOnScreen()
    {
        QJsonArray rows;
        for (int n = 1; n <= 30; ++n) {
            const QJsonObject sample{{"name", QStringLiteral("Design %1").arg(n)}, {"is_archived", false},
                                     {"profiles", QJsonObject{{"username", "ana"}}}};
            rows.append(annotation(n, 100 + n, QStringLiteral("Note %1").arg(n), sample, false, n));
        }
        f.fake.on("GET", "/rest/v1/vorla_design_annotations", ScriptedResponse::json(rows));
    }

    Fixture f;
    AnnotationsOnScreen screen{f};
};

// Makes what waits for incubation only when the test says so.
struct OnDemandIncubation : QQmlIncubationController
{
};

// The names on the cards of row `index` of the annotations page that show.
QStringList cardNames(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    QStringList names;
    const std::function<void(QQuickItem *)> collect = [&names, &collect](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->property("noteSlots").isValid() && child->isVisible())
                names.append(child->property("name").toString());
            else
                collect(child);
        }
    };
    if (row)
        collect(row);
    return names;
}

} // namespace

class TestReferenceViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    // The bar for someone else's public still, one's own private clip, and before the detail.
    void bar_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("saved") << "saved" << false << true << "u/shot.png" << true;
        QTest::newRow("own private clip") << "own-private-clip" << true << false << "motion/u/abc/v3.mp4" << true;
        QTest::newRow("loading") << "loading" << false << true << "u/shot.png" << false;
    }
    void bar()
    {
        QFETCH(QString, state);
        QFETCH(bool, own);
        QFETCH(bool, isPublic);
        QFETCH(QString, path);
        QFETCH(bool, loaded);
        Fixture f;
        answerDesign(f.fake, own ? userA : authorB, isPublic);
        NotificationCenter notifications;
        SavedSamplesService saves(*f.client, notifications);
        ReferenceEntry opened = entry(7, path);
        opened.authorUsername = QStringLiteral("ana"); // a link before the detail is there
        ReferenceStore store(opened, f.services());
        if (loaded)
            await(store.load());
        store.setIsSaved(!own);
        MCPStatusService mcp(quietStatus(&f.clock));
        mcp.setLastRefresh(f.clock.now());
        mcp.setStatus(MCPStatusService::Status::connected({"Claude Code", "Cursor"}, std::nullopt));

        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferenceBarActions",
                               {{"store", QVariant::fromValue(&store)}, {"savedSamplesService", QVariant::fromValue(&saves)},
                                {"mcp", QVariant::fromValue(&mcp)}},
                               {560, 40}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("downloadButton")->isVisible(), store.isMotion());
        QCOMPARE(snapshot.item("shareButton")->isVisible(), isPublic || !loaded);
        QCOMPARE(snapshot.item("privateShareButton")->isVisible(), !isPublic && loaded);
        QVERIFY2(snapshot.write("ReferenceBarActions", state), qPrintable(snapshot.failure()));

        if (state == "saved") {
            // A button's tooltip gives way to the popover it opens.
            const auto tooltipOver = [&](const char *button, const char *tooltip) {
                QQuickItem *item = snapshot.item(button);
                QTest::mouseMove(snapshot.window(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
                return item->findChild<QObject *>(tooltip);
            };
            QObject *agentsTip = tooltipOver("agentsButton", "agentsTooltip");
            QVERIFY(agentsTip);
            QTRY_VERIFY(agentsTip->property("isHovered").toBool());
            click(snapshot.item("agentsButton"));
            QTRY_VERIFY(!agentsTip->property("isHovered").toBool());
            QTRY_VERIFY(snapshot.item("agentsStatus"));
            QCOMPARE(snapshot.item("agentsStatus")->property("text").toString(),
                     "Vorla is connected to Claude Code and Cursor. Copy this request into your next task.");
            // The page's capsules, not the kit's rounded rectangles.
            QQuickItem *copy = snapshot.item("copyPromptButton");
            QCOMPARE(copy->property("background").value<QQuickItem *>()->property("radius").toReal(), copy->height() / 2);
            QVERIFY(copy->property("filled").toBool());
            click(snapshot.item("previewToggle"));
            QVERIFY2(snapshot.write("ReferenceAgentsPopover", "connected-preview"), qPrintable(snapshot.failure()));
        }
        if (state == "own-private-clip") {
            click(snapshot.item("privateShareButton"));
            QTRY_VERIFY(snapshot.item("makePublicButton") && snapshot.item("makePublicButton")->isVisible());
            for (const char *name : {"makePublicButton", "copyLinkButton"}) {
                QQuickItem *pill = snapshot.item(name);
                QCOMPARE(pill->property("background").value<QQuickItem *>()->property("radius").toReal(), pill->height() / 2);
            }
            QVERIFY(snapshot.item("makePublicButton")->property("filled").toBool());
            QVERIFY(!snapshot.item("copyLinkButton")->property("filled").toBool());
            QVERIFY2(snapshot.write("ReferencePrivateSharePopover", "owner"), qPrintable(snapshot.failure()));
            RecordingPasteboard pasteboard;
            click(snapshot.item("copyLinkButton"));
            QCOMPARE(pasteboard.texts(), QStringList{store.shareURLValue().toString()});
            QCOMPARE(snapshot.item("copyLinkButton")->property("text").toString(), "Link copied");
            QVERIFY2(snapshot.write("ReferencePrivateSharePopover", "copied"), qPrintable(snapshot.failure()));
        }
    }

    // "More ways to save" on someone else's saved design: its entries in the bar's order with a
    // line before "Copy link"; "Add to collection…" opens the bar's own sheet, the others go to
    // the bar.
    void moreMenu()
    {
        Fixture f;
        answerDesign(f.fake, authorB, true);
        NotificationCenter notifications;
        SavedSamplesService saves(*f.client, notifications);
        ReferenceStore store(entry(7, QStringLiteral("u/shot.png")), f.services());
        await(store.load());
        store.setIsSaved(true);
        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferenceBarActions",
                               {{"store", QVariant::fromValue(&store)}, {"savedSamplesService", QVariant::fromValue(&saves)}},
                               {560, 220}),
                 qPrintable(snapshot.failure()));
        const auto openMenu = [&] {
            click(snapshot.item("moreButton"));
            QTRY_VERIFY(snapshot.item("copyLinkItem") && snapshot.item("copyLinkItem")->isVisible());
        };
        openMenu();
        QObject *menu = snapshot.root()->findChild<QObject *>("moreMenu");
        QVERIFY(menu);
        QStringList entries;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            QVERIFY(item);
            entries.append(item->property("entryAction").isValid() ? item->objectName() : QStringLiteral("—"));
        }
        QCOMPARE(entries, (QStringList{"collectionItem", "unsaveItem", "—", "copyLinkItem"}));
        QVERIFY2(snapshot.write("ReferenceBarActions", "more-menu"), qPrintable(snapshot.failure()));

        RecordingPasteboard pasteboard;
        QMetaObject::invokeMethod(snapshot.item("copyLinkItem"), "triggered");
        QCOMPARE(pasteboard.texts(), QStringList{store.shareURLValue().toString()});
        QVERIFY(!snapshot.root()->property("showsCollections").toBool());
        openMenu();
        QMetaObject::invokeMethod(snapshot.item("collectionItem"), "triggered");
        QVERIFY(snapshot.root()->property("showsCollections").toBool());
    }

    // The clip's save dialog is drawn in the window's dark colours, its folder bar too (Qt's
    // own dialog leaves that bar white under light letters).
    void downloadDialogIsDark()
    {
        const QPalette before = QGuiApplication::palette();
        const auto restore = qScopeGuard([before] { QGuiApplication::setPalette(before); });
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor("#161618"));
        dark.setColor(QPalette::Base, QColor("#1e1e21"));
        dark.setColor(QPalette::Text, QColor("#f2f2f4"));
        dark.setColor(QPalette::WindowText, QColor("#f2f2f4"));
        dark.setColor(QPalette::ButtonText, QColor("#f2f2f4"));
        dark.setColor(QPalette::Button, QColor("#2a2a2e"));
        dark.setColor(QPalette::AlternateBase, QColor("#161618"));
        QGuiApplication::setPalette(dark);
        // No Downloads folder: the dialog opens in the home folder, not where the app started.
        QDir(QDir::home().filePath(QStringLiteral("Downloads"))).removeRecursively();
        QVERIFY(QDir::currentPath() != QDir::homePath());

        Fixture f;
        answerDesign(f.fake, userA, false);
        NotificationCenter notifications;
        SavedSamplesService saves(*f.client, notifications);
        ReferenceStore store(entry(7, QStringLiteral("motion/u/abc/v3.mp4")), f.services());
        await(store.load());
        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferenceBarActions",
                               {{"store", QVariant::fromValue(&store)}, {"savedSamplesService", QVariant::fromValue(&saves)}},
                               {760, 560}),
                 qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("downloadButton")->isVisible());
        click(snapshot.item("downloadButton"));
        QQuickItem *folderBar = nullptr;
        QTRY_VERIFY((folderBar = folderBarUnder(snapshot.window()->contentItem())) && folderBar->isVisible());
        QVERIFY2(snapshot.write("ReferenceDownloadDialog", "open"), qPrintable(snapshot.failure()));
        QObject *dialog = snapshot.root()->findChild<QObject *>("downloadClipDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(QDir::home().filePath("Pricing card.mp4")));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(QDir::homePath()));
        auto *surface = folderBar->property("background").value<QQuickItem *>();
        QVERIFY(surface);
        QCOMPARE(surface->property("color").value<QColor>(), QColor("#1e1e21"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    void shareButton()
    {
        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferenceShareButton",
                               {{"url", QUrl("https://vorla.test/ana/7")}, {"title", "Pricing card"}}, {26, 26}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("ReferenceShareButton", "default"), qPrintable(snapshot.failure()));
    }

    void editSheet_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("loaded") << "loaded";
        QTest::newRow("absent") << "absent";
        QTest::newRow("error") << "error";
    }
    void editSheet()
    {
        QFETCH(QString, state);
        SyncTest::Fixture f;
        Sample design;
        design.id = id(7);
        design.name = QStringLiteral("Pricing card");
        design.categoryName = QStringLiteral("Cards");
        design.note = QStringLiteral("The price reads before the plan name.");
        design.tagsRaw = QStringLiteral("Minimal, Dark UI, pricing");
        design.isPublic = true;
        f.service->setLibraryStore(&f.library);
        if (state != "absent")
            f.library.setSamples({design});
        f.fake.on("PATCH", "/rest/v1/samples", ScriptedResponse::error(500, "XX000", "down"));

        PageSnapshot snapshot(QStringLiteral("reference_ui"));
        QVERIFY2(snapshot.load("Vorla.ReferenceUi", "ReferenceEditSheet",
                               {{"sampleID", UuidText::upper(design.id)}, {"libraryStore", QVariant::fromValue(&f.library)},
                                {"cloudSync", QVariant::fromValue(f.service.get())}},
                               {640, 720}),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("notInLibrary")->isVisible(), state == "absent");
        if (state == "error") {
            click(snapshot.item("archiveButton"));
            QTRY_COMPARE(snapshot.item("sheetErrorLine")->property("message").toString(),
                         "Couldn\u2019t save. Check your connection and try again.");
        }
        QVERIFY2(snapshot.write("ReferenceEditSheet", state), qPrintable(snapshot.failure()));
    }

    void annotationsPage_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("no match") << "no-match";
        QTest::newRow("empty") << "empty";
        QTest::newRow("results") << "results";
    }
    void annotationsPage()
    {
        QFETCH(QString, state);
        Fixture f;
        QJsonObject own{{"name", "Pricing card"}, {"screenshot_path", "u/pricing.png"}, {"is_archived", false},
                        {"profiles", QJsonObject{{"username", "ana"}}}};
        QJsonObject theirs{{"name", "Onboarding checklist"}, {"screenshot_path", "u/onboarding.png"},
                           {"is_archived", false}, {"profiles", QJsonObject{{"username", "bo"}}}};
        if (state == "no-match") { // no pictures: the search replaces the cards before any could arrive
            own.remove("screenshot_path");
            theirs.remove("screenshot_path");
        }
        QJsonArray rows;
        if (state != "empty") {
            rows = {annotation(1, 11, "The plan price sits above its name, so it reads first.", own, true, 5),
                    annotation(2, 12, "Progress as a checklist, not a bar.", theirs, true, 60),
                    annotation(3, 11, "Quiet dividers between the tiers.", own, false, 90),
                    annotation(4, 13, "A design that was deleted.", QJsonValue(), false, 3000),
                    annotation(5, 12, "Each step names its reward.", theirs, true, 4000)};
        }
        f.fake.setHandler([rows](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == "/rest/v1/vorla_design_annotations")
                return ScriptedResponse::json(rows);
            if (r.path.endsWith("pricing.png"))
                return ScriptedResponse{200, {{"Content-Type", "image/png"}}, picture(QColor("#2f9e44"))};
            if (r.path.endsWith("onboarding.png"))
                return ScriptedResponse{200, {{"Content-Type", "image/png"}}, picture(QColor("#e8590c"), 400, 600)};
            return ScriptedResponse::error(404, "PGRST", "no route");
        });
        AnnotationsOnScreen screen(f);
        PageSnapshot &snapshot = screen.snapshot;
        AnnotationsPageModel &model = screen.model;
        QVERIFY2(screen.load(), qPrintable(snapshot.failure()));
        QTRY_VERIFY(model.loaded());
        if (state == "no-match")
            model.setQuery(QStringLiteral("  Foo "));
        QCOMPARE(snapshot.item("noAnnotations")->isVisible(), state == "empty");
        QCOMPARE(snapshot.item("noMatches")->isVisible(), state == "no-match");
        QVERIFY2(snapshot.write("AnnotationsPage", state), qPrintable(snapshot.failure()));
        // The pictures arrive after the cards are shown, and each card shows its own.
        if (state == "results") {
            QCOMPARE(pictureColours(snapshot.window()), QStringList({"#2f9e44", "#e8590c"}));
            // A tile is drawn from a layer once its picture shows, never for its placeholder
            // (the deleted design has no picture).
            QTRY_COMPARE(tileDrawing(snapshot.window()),
                         QStringList({"picture, layer", "picture, layer", "placeholder, as it is"}));
            // Every picture on whole pixels of the window, though three columns share 1,020 px:
            // the software renderer filters a picture off the grid pixel by pixel, every frame.
            QCOMPARE(pictureRects(snapshot.window()).size(), 3);
            for (const QRectF &at : pictureRects(snapshot.window()))
                QVERIFY2(at == at.toRect(), qPrintable(QStringLiteral("%1, %2 %3 × %4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
            // The copy button's help is made once the pointer comes to it.
            QObject *tooltipHolder = snapshot.item(QStringLiteral("copyPromptTooltip"));
            auto *copyButton = snapshot.item(QStringLiteral("copyPromptButton"));
            QVERIFY(copyButton);
            QVERIFY(tooltipHolder);
            QVERIFY(!tooltipHolder->property("item").value<QObject *>());
            QTest::mouseMove(snapshot.window(), copyButton->mapToScene(QPointF(20, 10)).toPoint());
            QTRY_VERIFY(tooltipHolder->property("item").value<QObject *>());
            QObject *tooltip = tooltipHolder->property("item").value<QObject *>();
            QCOMPARE(tooltip->property("text").toString(),
                     QStringLiteral("Copy a prompt that points your AI tool at this design and your notes"));
            QTRY_VERIFY(tooltip->property("opened").toBool());
        }
    }
    // The first screen of the annotations page comes with its cards; a row made once it has been
    // drawn makes its cards one by one between frames, so that no frame makes a whole row.
    void annotationRowsMadeLaterMakeTheirCardsBetweenFrames()
    {
        ThirtyDesignsOnScreen page;
        AnnotationsOnScreen &screen = page.screen;
        OnDemandIncubation incubation;
        screen.snapshot.qml().engine().setIncubationController(&incubation);
        QVERIFY2(screen.load(), qPrintable(screen.snapshot.failure()));
        QTRY_VERIFY(screen.model.loaded());
        QQuickItem *list = screen.snapshot.item(QStringLiteral("annotationsGrid"));
        QVERIFY(list);
        // Three columns, the newest first; nothing here makes what waits for incubation.
        QTRY_COMPARE(cardNames(list, 0), QStringList({"Design 1", "Design 2", "Design 3"}));
        QCOMPARE(cardNames(list, 1), QStringList({"Design 4", "Design 5", "Design 6"}));
        QTRY_VERIFY(list->property("cardsBetweenFrames").toBool());

        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 8), Q_ARG(int, 0 /* ListView.Beginning */));
        QCoreApplication::processEvents();
        // The row is there, its cards are not: one waits for each row made.
        QCOMPARE(cardNames(list, 8), QStringList());
        const int rowsWaiting = incubation.incubatingObjectCount();
        QVERIFY(rowsWaiting > 0);
        // Once a row is under way, each of its cards waits on its own, and the row shows them
        // once all are made.
        int mostWaiting = rowsWaiting;
        for (int step = 0; cardNames(list, 8).isEmpty() && incubation.incubatingObjectCount() > 0 && step < 100000; ++step) {
            incubation.incubateFor(0); // a step: one object, or one binding of it
            mostWaiting = std::max(mostWaiting, incubation.incubatingObjectCount());
        }
        QCOMPARE(cardNames(list, 8), QStringList({"Design 25", "Design 26", "Design 27"}));
        QVERIFY2(mostWaiting >= rowsWaiting + 3, qPrintable(QStringLiteral("%1 waiting at most").arg(mostWaiting)));
        incubation.incubateFor(10000);
        QVERIFY2(screen.snapshot.settle(), qPrintable(screen.snapshot.failure()));
    }

    // Tab goes from the search field through the cards' buttons, and each card it reaches comes
    // into view, rows below the first screen included.
    void tabBringsEachCardItReachesIntoView()
    {
        ThirtyDesignsOnScreen page;
        AnnotationsOnScreen &screen = page.screen;
        QVERIFY2(screen.load(), qPrintable(screen.snapshot.failure()));
        QTRY_VERIFY(screen.model.loaded());
        QQuickWindow *window = screen.snapshot.window();
        QQuickItem *list = screen.snapshot.item(QStringLiteral("annotationsGrid"));
        QTRY_COMPARE(cardNames(list, 0), QStringList({"Design 1", "Design 2", "Design 3"}));
        QQuickItem *search = screen.snapshot.item(QStringLiteral("annotationsSearch"));
        QTest::mouseClick(window, Qt::LeftButton, {}, search->mapToScene(QPointF(20, search->height() / 2)).toPoint());
        QTRY_VERIFY(search->property("focused").toBool());

        // Two stops a card (its picture and "Copy prompt"), three cards a row: five rows down.
        for (int stop = 1; stop <= 30; ++stop) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            QVERIFY2(focused && list->isAncestorOf(focused), qPrintable(QStringLiteral("stop %1").arg(stop)));
            QTRY_VERIFY2([&] {
                const QRectF shown = focused->mapRectToItem(list, focused->boundingRect());
                return shown.top() >= 0 && shown.bottom() <= list->height();
            }(), qPrintable(QStringLiteral("stop %1 out of view").arg(stop)));
        }
        // The thirtieth stop is the fifteenth card's "Copy prompt".
        QQuickItem *card = window->activeFocusItem();
        while (card && !card->property("noteSlots").isValid())
            card = card->parentItem();
        QVERIFY(card);
        QCOMPARE(card->property("name").toString(), "Design 15");
    }

    // A card's words are drawn into a picture of their own, which holds nothing outside it: the
    // focus ring of its "Copy prompt" (drawn around the button, at the card's top right) must lie
    // inside that picture to be seen whole.
    void copyPromptsFocusRingIsInsideTheCardsWords()
    {
        ThirtyDesignsOnScreen page;
        AnnotationsOnScreen &screen = page.screen;
        QVERIFY2(screen.load(), qPrintable(screen.snapshot.failure()));
        QTRY_VERIFY(screen.model.loaded());
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = screen.snapshot.item(QStringLiteral("copyPromptButton"))));
        QQuickItem *ring = nullptr;
        for (QQuickItem *item : button->findChildren<QQuickItem *>()) {
            if (item->property("cornerRadius").isValid() && item->property("shown").isValid())
                ring = item;
        }
        QVERIFY(ring);
        QQuickItem *words = button->parentItem();
        while (words && !words->property("layer").value<QObject *>()->property("enabled").toBool())
            words = words->parentItem();
        QVERIFY(words);
        const QRectF drawn = ring->mapRectToItem(words, ring->boundingRect());
        QVERIFY2(QRectF(0, 0, words->width(), words->height()).contains(drawn),
                 qPrintable(QStringLiteral("ring at %1,%2 %3×%4 in words of %5×%6")
                                .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                .arg(words->width()).arg(words->height())));
    }

    // A note's text as its card shows it: the body as typed (no markup read, line breaks kept
    // within the one paragraph), then the date in its own face; a card the page hands another
    // note shows nothing of the last one.
    void annotationNote_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with its date") << "Quiet dividers." << "1 hr. ago" << u"Quiet dividers.\u00a0\u00a01 hr. ago"_qs;
        QTest::newRow("alone on its card") << "Quiet dividers." << "" << "Quiet dividers.";
        QTest::newRow("markup as typed") << "<b>Bold</b> & <i>calm</i>" << "" << "<b>Bold</b> & <i>calm</i>";
        QTest::newRow("lines as typed") << "One\nTwo" << "2 days ago" << u"One\u2028Two\u00a0\u00a02 days ago"_qs;
    }
    void annotationNote()
    {
        QFETCH(QString, body);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vorla.Reference\n"
                          "Item { property alias note: writer.note; property alias edit: edit\n"
                          "  AnnotationNoteDocument { id: writer; textDocument: edit.textDocument\n"
                          "    note: ({body: \"The note the card showed before\", date: \"5 min. ago\"})\n"
                          "    dateColor: \"#888888\"; dateFont.pixelSize: 13 }\n"
                          "  TextEdit { id: edit; textFormat: TextEdit.PlainText; color: \"#d8d8d8\" } }\n",
                          QUrl(QStringLiteral("qrc:/test/Note.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QObject *edit = root->property("edit").value<QObject *>();
        QTextDocument *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        QCOMPARE(document->toRawText(), u"The note the card showed before\u00a0\u00a05 min. ago"_qs);
        root->setProperty("note", QVariantMap{{"body", body}, {"date", date}});
        QCOMPARE(document->toRawText(), shown);
        QCOMPARE(document->blockCount(), 1);
        QVERIFY(!document->isUndoAvailable());
        QTextCursor cursor(document);
        cursor.setPosition(1);
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
        cursor.movePosition(QTextCursor::End);
        const QTextCharFormat end = cursor.charFormat();
        QCOMPARE(end.hasProperty(QTextFormat::ForegroundBrush), !date.isEmpty());
        if (!date.isEmpty()) {
            QCOMPARE(end.foreground().color(), QColor("#888888"));
            QCOMPARE(end.font().pixelSize(), 13);
        }
    }
};

QTEST_MAIN(TestReferenceViews)
#include "tst_reference_views.moc"
