// The whole profile page over a store on a fake account: the guide before the first profile,
// the profile with its columns side by side or stacked, the lines above either form, the
// timeline once the history is there, and the pages its buttons ask for.
#include "LibraryNotifications.h"
#include "ProfileFixtures.h"
#include "ProfileImages.h"
#include "ProfileItems.h"
#include "ProfilePageFixture.h"

#include "PageSnapshot.h"
#include "VorlaProfileViewModel.h"

#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace ProfilePageTest;
using namespace ProfileItems;

namespace {

// The page with a stand-in for the main window's companion-phone banner.
const QByteArray pageQml = R"(
import QtQuick
import Vorla.ProfileUi
VorlaProfileView {
    phoneBanner: Component {
        Rectangle {
            objectName: "phoneBanner"
            implicitHeight: 56
            radius: 14
            color: "#222222"
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; color: "#d8d8d8"; text: "Companion phone banner" }
        }
    }
}
)";

VorlaHistory::Version version(int n, const QString &headline, std::optional<QString> change, QStringList learned)
{
    VorlaHistory::Version v;
    v.id = ProfileFixtures::design(400 + n).id;
    v.generatedAt = QDateTime(QDate(2025, 12 - n, 8), QTime(12, 0), Qt::UTC);
    v.headline = headline;
    v.change = std::move(change);
    v.learnedFrom = std::move(learned);
    return v;
}

VorlaHistory::Month month(int n, bool quiet, VorlaHistory::Counts counts)
{
    VorlaHistory::Month m;
    const QDate date(2025, 12 - n, 1);
    m.key = date.toString(QStringLiteral("yyyy-MM"));
    m.label = QLocale(QLocale::English).toString(date, QStringLiteral("MMMM yyyy"));
    m.quiet = quiet;
    m.counts = counts;
    m.detail = VorlaHistory::Detail();
    return m;
}

VorlaHistory history(int months)
{
    using namespace ProfileFixtures;
    VorlaHistory h;
    h.since = QStringLiteral("March 2025");
    h.versionCount = 3;
    h.swipeCount = 1500;
    VorlaHistory::Month newest = month(0, false, {6, 40, 22, 2, 1});
    newest.detail->versions = {version(0, "Calm, content-first screens", std::nullopt, {"Fewer gradients", "More air"})};
    VorlaHistory::Note note;
    note.id = ProfileFixtures::design(300).id;
    note.body = QStringLiteral("The quiet header keeps the focus on the work");
    note.at = QDateTime(QDate(2025, 12, 3), QTime(12, 0), Qt::UTC);
    note.design = ProfileFixtures::design(3);
    newest.detail->notes = {note};
    newest.detail->evidence = designs(4);
    newest.detail->liked = designs(3, 5);
    newest.detail->moves = {{"Density", "Balanced", "Leans minimal"}};
    newest.detail->tags = {"Minimal", "Editorial", "Cards"};
    newest.detail->added = {"minimal"};
    newest.detail->swatches = {"#111111", "#4587EC", "#F5F5F5"};
    newest.detail->dropped = {"Glass"};
    h.months.append(newest);
    h.months.append(month(1, true, {0, 3, 1, 0, 0}));
    VorlaHistory::Month older = month(2, false, {0, 12, 4, 0, 1});
    older.detail->versions = {version(2, "Dense dashboards with muted colour", QStringLiteral("Moved towards denser layouts."),
                                      {"a", "b", "c", "d", "e"})};
    h.months.append(older);
    for (int n = 3; n < months; ++n)
        h.months.append(month(n, false, {0, 1500, 0, 0, 0}));
    return h;
}

// `months` months, each with a version, notes, designs, a spectrum move and recurring tags and
// colours: each far taller than the place a month has before it is made.
VorlaHistory fullHistory(int months)
{
    VorlaHistory h = history(1);
    const VorlaHistory::Month full = h.months.first();
    h.months = {full};
    for (int n = 1; n < months; ++n) {
        VorlaHistory::Month m = month(n, false, full.counts);
        m.detail = full.detail;
        m.detail->notes = QList<VorlaHistory::Note>(10, full.detail->notes.first());
        m.detail->evidence = ProfileFixtures::designs(12);
        m.detail->liked = ProfileFixtures::designs(12, 20);
        h.months.append(m);
    }
    return h;
}

VorlaProfileSignals profileSignals()
{
    using namespace ProfileFixtures;
    VorlaProfileSignals s;
    s.loaded = true;
    s.headline = QStringLiteral("You favour calm, content-first screens with generous spacing and one confident accent.");
    s.points = QList<VorlaProfilePoint>{
        point("Let content lead: generous spacing and a clear reading order.", false, designs(4)),
        point("One confident accent colour against a calm neutral base.", false, designs(5, 3)),
        point("Glassy panels and stacked drop shadows.", true, designs(2, 8)),
    };
    s.change = QStringLiteral("Moved towards denser dashboards since your last update.");
    s.spectrum = fullSpectrum();
    s.learnedFrom = 8;
    s.reactions = 12;
    s.positive = 9;
    s.negative = 3;
    s.newSwipes = 3;
    return s;
}

VorlaInsights insights()
{
    VorlaInsights value = ProfileFixtures::fullInsights();
    value.evidence = ProfileFixtures::designs(2, 20);
    return value;
}

// Gives the fixture's own designs pictures.
void withPictures(PageFixture &f)
{
    QList<Sample> samples = f.library.samples();
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i].screenshotPath = QStringLiteral("u/own-%1.png").arg(i);
    f.library.setSamples(samples);
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

qreal sceneY(QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0)).y();
}

} // namespace

class TestProfilePageForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProfileImages::ImageServer> m_images;

    // The page loaded over the fixture's store; its own loads have ended.
    static bool load(PageSnapshot &snapshot, PageFixture &f, QSize size)
    {
        if (!snapshot.loadData(pageQml, {{"store", QVariant::fromValue(f.store.get())}}, size))
            return false;
        f.settle([&f] { return f.store->signalsLoaded(); }, 0);
        return snapshot.settle();
    }

    // The page over a stored profile; once the page's own loads have ended, the fixture's
    // signals, insights and (unless `withHistory` is false) history replace what they found.
    static bool loadProfile(PageSnapshot &snapshot, PageFixture &f, QSize size, bool withHistory = true)
    {
        f.holdProfile(3 * 3600, 5);
        if (!load(snapshot, f, size))
            return false;
        if (withHistory)
            f.settle([&f] { return f.store->hasHistory(); }, 0);
        f.store->setProfileSignals(profileSignals());
        f.store->setInsights(insights());
        if (withHistory)
            f.store->setHistory(history(6));
        return snapshot.settle();
    }

private Q_SLOTS:
    void initTestCase() { m_images = std::make_unique<ProfileImages::ImageServer>(); }
    void init() { ManualClock::flush(); }

    // A month's design strip makes only the tiles within its width, saved then liked, and the
    // others once it is scrolled sideways to them; the liked designs start 24 after the saved.
    void designStripMakesTheTilesInView()
    {
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 2400}, false), qPrintable(snapshot.failure()));
        VorlaHistory h = history(3);
        h.months[0].detail->evidence = ProfileFixtures::designs(12, 101);
        h.months[0].detail->liked = ProfileFixtures::designs(12, 201);
        f.store->setHistory(h);
        QTRY_VERIFY(snapshot.item("timeline"));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *strip = itemNamed(snapshot.item("timeline"), "designsBlock");
        QVERIFY(strip);
        QCOMPARE(strip->width(), 616.0);
        auto *content = strip->property("contentItem").value<QQuickItem *>();
        const auto made = [&] {
            QList<std::pair<qreal, QString>> tiles;
            for (QQuickItem *tile : itemsNamed(strip, "timelineThumb"))
                tiles.append({tile->mapToItem(content, QPointF()).x(), tile->property("design").value<VorlaEvidence>().name});
            std::sort(tiles.begin(), tiles.end());
            QStringList out;
            for (const auto &[x, name] : tiles)
                out.append(QStringLiteral("%1 %2").arg(x).arg(name));
            return out.join(QStringLiteral(", "));
        };
        // Twelve tiles of 96, 8 apart, then 24 to the liked ones.
        QTRY_COMPARE(strip->property("contentWidth").toReal(), 2504.0); // once the month is made, between frames
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QTRY_COMPARE(made(), "0 Design 101, 104 Design 102, 208 Design 103, 312 Design 104, 416 Design 105, "
                             "520 Design 106");
        strip->setProperty("contentX", 700);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(made(), "0 Design 101, 104 Design 102, 208 Design 103, 312 Design 104, 416 Design 105, "
                         "520 Design 106, 624 Design 107, 728 Design 108, 832 Design 109, 936 Design 110, "
                         "1040 Design 111, 1144 Design 112, 1264 Design 201");
        strip->setProperty("contentX", 0);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QCOMPARE(itemsNamed(strip, "timelineThumb").size(), 13); // made once, kept
    }

    void guideForm_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("ownDesigns");
        QTest::newRow("collecting") << "collecting" << 2;
        QTest::newRow("ready") << "ready" << 3;
        QTest::newRow("creating") << "creating" << 3;
    }

    void guideForm()
    {
        QFETCH(QString, state);
        QFETCH(int, ownDesigns);
        PageFixture f(ownDesigns, 2);
        f.setCounts(ownDesigns, 2);
        withPictures(f);
        if (state == "creating")
            f.sync->beginProfileGeneration();
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(load(snapshot, f, {1100, 1180}), qPrintable(snapshot.failure()));

        QVERIFY(snapshot.item("guideForm")->isVisible());
        QVERIFY(!snapshot.item("profileForm")->isVisible());
        QQuickItem *guide = snapshot.item("firstProfileGuide");
        QCOMPARE(guide->property("references").toInt(), ownDesigns + 2);
        QCOMPARE(guide->property("ready").toBool(), state != "collecting");
        QCOMPARE(guide->property("creating").toBool(), state == "creating");
        auto *inputs = qobject_cast<VorlaProfileViewModel *>(snapshot.root()->property("inputs").value<QObject *>());
        QCOMPARE(inputs->guideThumbnails().size(), ownDesigns);
        QCOMPARE(snapshot.item("guideActions")->isVisible(), state != "creating");
        QCOMPARE(itemNamed(snapshot.item("designsStep"), "stepStatus")->property("text").toString(),
                 state == "collecting" ? QStringLiteral("4 of 5") : QStringLiteral("Done"));
        QVERIFY2(snapshot.write("VorlaProfileView", "guide-" + state), qPrintable(snapshot.failure()));
    }

    // The guide's actions ask the main window for the upload and the rating pages; the next
    // slot adds a design too.
    void guideActionsLeadToTheirPages()
    {
        PageFixture f(1, 0);
        f.setCounts(1, 0);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(load(snapshot, f, {1100, 1000}), qPrintable(snapshot.failure()));
        QSignalSpy posted(&f.notifications, &NotificationCenter::posted);
        click(snapshot.window(), snapshot.item("uploadButton"));
        click(snapshot.window(), snapshot.item("swipeInstead"));
        click(snapshot.window(), snapshot.item("guideSlot1"));
        click(snapshot.window(), snapshot.item("guideSlot0")); // filled: not a button
        QStringList names;
        for (const QList<QVariant> &post : posted)
            names.append(post.first().toString());
        QCOMPARE(names.join(","), QStringList({"openLibraryUpload", "openRateView", "openLibraryUpload"}).join(","));
    }

    void linesAboveEitherForm_data()
    {
        QTest::addColumn<bool>("withProfile");
        QTest::newRow("guide") << false;
        QTest::newRow("profile") << true;
    }

    void linesAboveEitherForm()
    {
        QFETCH(bool, withProfile);
        PageFixture f;
        f.setCounts(3, 2);
        f.counts.setFetchRatedCategoryCounts([]() -> QCoro::Task<std::expected<QHash<QString, int>, QString>> {
            co_return std::unexpected(QStringLiteral("Couldn’t count your designs"));
        });
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(withProfile ? loadProfile(snapshot, f, {1100, 900}) : load(snapshot, f, {1100, 900}),
                 qPrintable(snapshot.failure()));
        f.settle([&f] { return f.counts.hasCountsError(); }, 0);
        QVERIFY(snapshot.settle());
        QQuickItem *error = snapshot.item("countsErrorLine");
        QVERIFY(error->isVisible());
        QQuickItem *banner = snapshot.item("phoneBanner");
        QVERIFY(banner);
        QQuickItem *form = snapshot.item(withProfile ? "profileForm" : "guideForm");
        QTRY_VERIFY(sceneY(error) < sceneY(banner)); // once the column has laid the line out
        QVERIFY(sceneY(banner) + banner->height() <= sceneY(form));
        if (withProfile)
            QVERIFY2(snapshot.write("VorlaProfileView", "profile-count-error"), qPrintable(snapshot.failure()));

        // "Retry" counts again.
        f.counts.setFetchRatedCategoryCounts([]() -> QCoro::Task<std::expected<QHash<QString, int>, QString>> {
            co_return QHash<QString, int>{};
        });
        click(snapshot.window(), snapshot.item("countsRetryButton"));
        f.settle([&f] { return !f.counts.hasCountsError(); }, 0);
        QVERIFY(!error->isVisible());
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<qreal>("sideWidth");
        QTest::newRow("979: below, at most 420") << 979 << false << 420.0;
        QTest::newRow("980: beside, 300") << 980 << true << 300.0;
        QTest::newRow("1400: beside, 300") << 1400 << true << 300.0;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        QFETCH(qreal, sideWidth);
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {width, 1000}), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.settle());
        QCOMPARE(f.store->contentWidth(), qreal(width));
        QQuickItem *main = snapshot.item("mainColumn");
        QQuickItem *side = snapshot.item("sideColumn");
        QCOMPARE(side->width(), sideWidth);
        if (beside) {
            QCOMPARE(sceneY(side), sceneY(main));
            QVERIFY(side->mapToScene({0, 0}).x() >= main->mapToScene({main->width(), 0}).x() + 44);
        } else {
            QVERIFY(sceneY(side) >= sceneY(main) + main->height() + 44);
        }
        if (width == 1400) {
            // The column stops at 1180 with its padding, centred.
            QQuickItem *column = snapshot.item("profileColumn");
            QCOMPARE(column->width(), 1100.0);
            QCOMPARE(column->x(), 150.0);
        }
    }

    // The profile form in both layouts, with the timeline, the update banner and a copy's toast.
    void profileForm_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << "narrow" << 900;
        QTest::newRow("wide") << "wide" << 1280;
    }

    void profileForm()
    {
        QFETCH(QString, state);
        QFETCH(int, width);
        PageFixture f(8, 2);
        f.setCounts(8, 2);
        withPictures(f);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {width, width < 980 ? 3700 : 3400}), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item("profileForm")->isVisible());
        QQuickItem *hero = snapshot.item("profileHero");
        QCOMPARE(hero->property("evidenceLabel").toString(), "Based on designs you saved and liked");
        QCOMPARE(hero->property("evidence").value<QList<VorlaEvidence>>(), ProfileFixtures::designs(6));
        QVERIFY(snapshot.item("updateBanner")->isVisible());
        QVERIFY(snapshot.item("timeline")->isVisible());
        QCOMPARE(itemNamed(snapshot.item("agentsCard"), "connectButton")->isVisible(), true);
        f.store->copyProfile();
        QVERIFY(QTest::qWaitFor([&] { return !imageLoading(snapshot.window()->contentItem()); }));
        QCOMPARE(snapshot.item("copiedToast")->property("text").toString(), f.store->copiedNoticeText());
        QTRY_VERIFY(snapshot.item("copiedToast")->isVisible());
        QVERIFY2(snapshot.write("VorlaProfileView", "profile-" + state), qPrintable(snapshot.failure()));
    }

    // Until the history is there the spectrum follows the principles directly; then the
    // timeline stands between them.
    void timelineOnceTheHistoryIsThere()
    {
        PageFixture f;
        f.setCounts(3, 2);
        f.fake.on("GET", "/rest/v1/vorla_profile_versions", ScriptedResponse::held());
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 2400}, false), qPrintable(snapshot.failure()));
        QVERIFY(!f.store->hasHistory());
        QVERIFY(!snapshot.item("timeline"));
        QQuickItem *principles = snapshot.item("principles");
        QQuickItem *spectrum = snapshot.item("spectrum");
        QCOMPARE(sceneY(spectrum), sceneY(principles) + principles->height() + 44);

        f.store->setHistory(history(6));
        QTRY_VERIFY(snapshot.item("timeline"));
        QVERIFY(snapshot.settle());
        QQuickItem *timeline = snapshot.item("timeline");
        QVERIFY2(sceneY(timeline) > sceneY(principles) && sceneY(timeline) < sceneY(spectrum),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(sceneY(principles)).arg(sceneY(timeline)).arg(sceneY(spectrum))));
        QCOMPARE(itemNamed(timeline, "showEarlierText")->property("text").toString(),
                 "Show 2 earlier months");
        click(snapshot.window(), itemNamed(timeline, "showEarlierButton"));
        QVERIFY(!itemNamed(timeline, "showEarlierButton")->isVisible());
        // The months are made between frames, each once the one above it has its height.
        QTRY_COMPARE(itemsNamed(timeline, "monthCard").size(), 6);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));

        // A month's colour swatch makes its tooltip on the first hover and shows its colour.
        QQuickItem *swatchTip = itemNamed(timeline, "swatchTooltipSlot");
        QVERIFY(!swatchTip->property("active").toBool());
        QTest::mouseMove(snapshot.window(), swatchTip->mapToScene(QPointF(swatchTip->width() / 2, swatchTip->height() / 2)).toPoint());
        QTRY_VERIFY(swatchTip->property("active").toBool());
        QObject *tooltip = swatchTip->property("item").value<QObject *>()->children().value(0);
        QVERIFY(tooltip);
        QTRY_VERIFY(tooltip->property("opened").toBool());
        QCOMPARE(tooltip->property("text").toString(), "#111111");

        // A thumbnail opens its design's reference page from "My Vorla".
        QSignalSpy opened(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        QQuickItem *thumb = itemNamed(timeline, "timelineThumb");
        // Its hover lift is made on the first hover, over the picture.
        QVERIFY(!itemNamed(thumb, "hoverLift"));
        QTest::mouseMove(snapshot.window(), thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint());
        QTRY_VERIFY(itemNamed(thumb, "hoverLift") && itemNamed(thumb, "hoverLift")->isVisible());
        QVERIFY(itemNamed(thumb, "tileExtras")->z() > thumb->property("contentItem").value<QQuickItem *>()->z());
        QMetaObject::invokeMethod(thumb, "clicked");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(0).toString(), LibraryNotifications::openReferenceEntry);
        QCOMPARE(opened.first().at(1).value<ReferenceEntry>().origin, "My Vorla");
        QCOMPARE(opened.first().at(1).value<ReferenceEntry>().id, ProfileFixtures::design(1).id);
    }

    // Revealing the earlier months while the first ones are still being made (between frames)
    // keeps those, half made as they are, and adds the rest: no month is made twice and no
    // QML warning is logged (a month destroyed while being made logs one).
    void earlierMonthsWhileTheFirstAreMade()
    {
        PageFixture f;
        f.setCounts(3, 2);
        f.fake.on("GET", "/rest/v1/vorla_profile_versions", ScriptedResponse::held());
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 2400}, false), qPrintable(snapshot.failure()));
        // As in the app's windows: what loads asynchronously is made between frames.
        snapshot.qml().engine().setIncubationController(snapshot.window()->incubationController());
        f.store->setHistory(history(6));
        QQuickItem *timeline = snapshot.item("timeline");
        QVERIFY(timeline);
        const QList<QQuickItem *> first = itemsNamed(timeline, "monthLoader");
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.first()->property("status").toInt(), 2); // Loader.Loading
        for (QQuickItem *loader : first)
            loader->setProperty("madeFirst", true);
        timeline->setProperty("expanded", true);
        // Each month is made once the one above it has its height.
        QTRY_COMPARE(itemsNamed(timeline, "monthCard").size(), 6);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        const QList<QQuickItem *> all = itemsNamed(timeline, "monthLoader");
        QCOMPARE(all.size(), 6);
        QStringList kept;
        for (QQuickItem *loader : all)
            kept.append(loader->property("madeFirst").toBool() ? QStringLiteral("kept") : QStringLiteral("new"));
        QCOMPARE(kept.join(QLatin1Char(' ')), "kept kept kept kept new new");
        QCOMPARE(itemsNamed(timeline, "monthCard").size(), 6);
    }

    // A month being made keeps its place's height, the guess, until its rows are laid out in
    // the window's next frame, and then takes its own; the months below wait for it before
    // they count as near the view, so only those near once it has its height are made. The
    // place once took the height of the month half made, its header alone at first, and the
    // months below came near while it grew: they were made for nothing and let go again once
    // it had its height, and a fast scroll then passed them before they were made again.
    void aMonthBeingMadeKeepsItsPlaceUntilLaidOut()
    {
        PageFixture f;
        f.setCounts(3, 2);
        f.fake.on("GET", "/rest/v1/vorla_profile_versions", ScriptedResponse::held());
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 700}, false), qPrintable(snapshot.failure()));
        // Made only when the test says, a millisecond at a time.
        QQmlIncubationController incubation;
        snapshot.qml().engine().setIncubationController(&incubation);
        f.store->setHistory(fullHistory(4));
        QTRY_VERIFY(snapshot.item("timeline"));
        const QList<QQuickItem *> loaders = itemsNamed(snapshot.item("timeline"), "monthLoader");
        QCOMPARE(loaders.size(), 4);
        QQuickItem *loader = loaders.first();
        const QQuickItem *place = loader->parentItem();
        QCOMPARE(loader->property("status").toInt(), 2); // Loader.Loading
        QCOMPARE(place->height(), 320.0);

        const auto othersMade = [&loaders] {
            return std::count_if(loaders.cbegin() + 1, loaders.cend(),
                                 [](const QQuickItem *other) { return other->property("active").toBool(); });
        };
        int slices = 0;
        while (loader->property("status").toInt() == 2 && slices < 100'000) {
            incubation.incubateFor(1);
            ++slices;
            QCOMPARE(place->height(), 320.0);
            QCOMPARE(othersMade(), 0);
        }
        QCOMPARE(loader->property("status").toInt(), 1); // Loader.Ready
        QTRY_VERIFY(place->height() != 320.0);
        QCOMPARE(place->height(), loader->property("item").value<QQuickItem *>()->implicitHeight());
        QVERIFY2(place->height() > 500, qPrintable(QString::number(place->height())));
        // Then the months below are made in turn while near, each after the one above it has
        // its height.
        const auto madeWhereNear = [&] {
            const QQmlIncubationController *made = snapshot.qml().engine().incubationController();
            if (made == &incubation)
                incubation.incubateFor(5);
            return made->incubatingObjectCount() == 0
                   && std::all_of(loaders.cbegin(), loaders.cend(), [](const QQuickItem *other) {
                          return other->property("active").toBool() == other->parentItem()->property("near").toBool();
                      });
        };
        QTRY_VERIFY(madeWhereNear());

        // Scrolled to the months, made between frames as in the app's windows: those in view
        // are shown, each below the one before.
        snapshot.qml().engine().setIncubationController(snapshot.window()->incubationController());
        QQuickItem *scroller = snapshot.item("profileScroller");
        QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
        scroller->setProperty("contentY", itemNamed(snapshot.item("timeline"), "monthList")->mapToItem(content, QPointF(0, 0)).y());
        QTRY_VERIFY(madeWhereNear());
        QVERIFY(loaders.at(1)->property("item").value<QObject *>());
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write("VorlaProfileView", "timeline-months"), qPrintable(snapshot.failure()));
    }

    // Scrolling a long history through a page shorter than it makes and lets go of months
    // without a binding loop (any QML warning fails the snapshot).
    void timelineScrollsWithoutWarnings()
    {
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 700}), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("timeline"));
        snapshot.item("timeline")->setProperty("expanded", true);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *scroller = snapshot.item("profileScroller");
        const auto bottom = [scroller] {
            return std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (qreal y = 0; y <= bottom(); y += 90) {
                scroller->setProperty("contentY", pass == 0 ? y : bottom() - y);
                QTest::qWait(5);
            }
            scroller->setProperty("contentY", pass == 0 ? bottom() : 0.0);
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        }
        QVERIFY2(snapshot.write("VorlaProfileView", "timeline-scrolled"), qPrintable(snapshot.failure()));
    }

    // A month that leaves the band around the view is hidden at once and keeps its height, so
    // the months below stay where they are; it is then let go a part a frame (its notes first)
    // and at last as a whole. Back near the view it is made again and shown.
    void monthLeavingTheViewIsLetGoInParts()
    {
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 700}), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("timeline"));
        QQuickItem *timeline = snapshot.item("timeline");
        timeline->setProperty("expanded", true);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QQuickItem *scroller = snapshot.item("profileScroller");
        const QList<QQuickItem *> loaders = itemsNamed(timeline, "monthLoader");
        QCOMPARE(loaders.size(), 6);
        QQuickItem *first = loaders.first();
        QQuickItem *slot = first->parentItem();
        const QPointer<QObject> month = first->property("item").value<QObject *>();
        QVERIFY(month);
        QCOMPARE(month->property("shed").toInt(), 0);
        QSignalSpy parts(month.data(), SIGNAL(shedChanged()));
        const qreal height = slot->height();
        const qreal secondY = loaders.at(1)->parentItem()->y();

        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QTRY_VERIFY(!first->isVisible());
        QVERIFY(!slot->property("near").toBool());
        QCOMPARE(slot->height(), height);
        QCOMPARE(loaders.at(1)->parentItem()->y(), secondY);
        QTRY_VERIFY(!month);
        QCOMPARE(parts.size(), 3); // the notes, the designs, the other rows; then the month
        QVERIFY(!first->property("item").value<QObject *>());
        QCOMPARE(slot->height(), height);
        QCOMPARE(loaders.at(1)->parentItem()->y(), secondY);

        scroller->setProperty("contentY", 0);
        QTRY_VERIFY(first->property("item").value<QObject *>() && first->isVisible());
        QCOMPARE(first->property("item").value<QObject *>()->property("shed").toInt(), 0);
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    // A waiting profile shows the retry banner only once no generation runs.
    void retryBannerAfterTheGeneration()
    {
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1100, 1400}), qPrintable(snapshot.failure()));
        f.sync->setPendingGeneratedProfile(PendingGeneratedProfile{{}, {}, QUuid(AccountTest::userId)});
        const std::optional<QUuid> generation = f.sync->beginProfileGeneration();
        QQuickItem *banner = snapshot.item("profileRetryBanner");
        QVERIFY(!banner->isVisible());
        f.sync->finishProfileGeneration(*generation);
        QVERIFY(banner->isVisible());
    }

    // The agents card asks for the AI tools page from its tiles and "Connect a tool".
    void agentsCardLeadsToTheTools()
    {
        PageFixture f;
        f.setCounts(3, 2);
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(loadProfile(snapshot, f, {1280, 1400}), qPrintable(snapshot.failure()));
        QSignalSpy posted(&f.notifications, &NotificationCenter::posted);
        QQuickItem *card = snapshot.item("agentsCard");
        QVERIFY(itemNamed(card, "toolTiles")->isVisible());
        click(snapshot.window(), snapshot.item("connectButton"));
        click(snapshot.window(), snapshot.item("toolTile-Cursor"));
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).at(0).toString(), LibraryNotifications::openAITools);
        QCOMPARE(posted.at(1).at(0).toString(), LibraryNotifications::openAITools);
    }
};

QTEST_MAIN(TestProfilePageForm)
#include "tst_profile_page_form.moc"
