// The annotations page with 500 notes over 200 designs.
//
//   bench_annotations_page group   the read's rows grouped into cards (target: under 50 ms)
//   bench_annotations_page search  each keystroke of a search narrows the cards on the GUI
//                                  thread (target: every step under 16 ms)
//   bench_annotations_page scroll [seconds] [px/s]
//                                  the page scrolled at 4,000 px/s, 60 frames a second in real
//                                  time, while the cards' pictures are downloaded and decoded
//                                  (target: no GUI-thread frame over 16 ms; 10 s unless given);
//                                  then, in the same run, the floor: the same rows of cards,
//                                  each card a plain Image of its picture tile's size over a
//                                  plain Rectangle as tall as the rest of the card, no text,
//                                  scrolled the same way
//
// Build in Release; run `scroll` with QT_QPA_PLATFORM=offscreen.
#include "AnnotationsPageModel.h"
#include "BackendClient.h"
#include "FakeBackendSession.h"
#include "MemorySessionStorage.h"
#include "NotificationCenter.h"
#include "QmlEngineSetup.h"
#include "ScrollBenchmark.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <atomic>
#include <cstdio>

namespace {

constexpr int noteCount = 500;
constexpr int designCount = 200;
double scrollSpeed = 4000; // px/s; slower under valgrind (the third argument of `scroll`)
const QString userId = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

QJsonArray rows()
{
    static const QStringList words{"Checkout", "Café", "Pricing", "Dashboard", "Settings", "Landing", "Onboarding",
                                   "Profile", "Résumé", "Inbox"};
    QJsonArray out;
    for (int i = 0; i < noteCount; ++i) {
        const int d = (i * 7) % designCount;
        const QString design = QStringLiteral("00000000-0000-4000-9000-%1").arg(d, 12, 10, QLatin1Char('0'));
        QJsonObject row{{"id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                        {"body", words.at(i % words.size()) + QStringLiteral(": the spacing of the header %1 and the ").arg(i)
                                     + words.at((i / 3) % words.size()) + QStringLiteral(" beneath it read calmly.")},
                        {"created_at", QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addSecs(-60 * i).toString(Qt::ISODate)},
                        {"sample_id", design},
                        {"samples", QJsonObject{{"name", words.at(d % words.size()) + QStringLiteral(" screen %1").arg(d)},
                                                {"screenshot_path", QStringLiteral("u/%1.png").arg(d)},
                                                {"is_archived", false},
                                                {"profiles", QJsonObject{{"username", d % 3 ? "ana" : "bo"}}}}}};
        if (i % 2) {
            row.insert("x", 0.1 * (i % 10));
            row.insert("y", 0.1 * ((i / 10) % 10));
        }
        out.append(row);
    }
    return out;
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

int runGroup()
{
    const QJsonArray answer = rows();
    double worst = 0;
    for (int run = 0; run < 20; ++run) {
        const double ms = timed([&] {
            const auto decoded = AnnotationsPageModel::decodeRows(answer);
            const QList<AnnotatedDesign> designs = AnnotationsPageModel::group(*decoded, QStringLiteral("ana"));
            if (designs.size() != designCount)
                std::abort();
        });
        worst = std::max(worst, ms);
    }
    BenchmarkReport::result(QStringLiteral("bench_annotations_page group"),
                            QStringLiteral("worst of 20: %1 ms").arg(worst, 0, 'f', 2), QStringLiteral("under 50 ms"),
                            worst < 50);
    return worst < 50 ? 0 : 1;
}

int runSearch()
{
    FakeBackendSession::Session session(userId);
    session.fake.on(QStringLiteral("GET"), QStringLiteral("/rest/v1/vorla_design_annotations"),
                    ScriptedResponse::json(rows()));
    NotificationCenter notifications;
    AnnotationsPageModel model({session.client.get(), &session.clock, &notifications, session.fake.url(), session.fake.url()});
    QCoro::waitFor(model.load());
    double worst = 0;
    QString typed;
    for (const QChar c : QStringLiteral("cafe header 4")) {
        typed.append(c);
        const double ms = timed([&] { model.setQuery(typed); });
        worst = std::max(worst, ms);
        std::printf("query \"%s\": %d cards, %.2f ms\n", qPrintable(typed), model.cards()->count(), ms);
    }
    worst = std::max(worst, timed([&] { model.setQuery(QString()); }));
    BenchmarkReport::result(QStringLiteral("bench_annotations_page search"),
                            QStringLiteral("worst keystroke %1 ms").arg(worst, 0, 'f', 2), QStringLiteral("under 16 ms"),
                            worst < 16);
    return worst < 16 ? 0 : 1;
}

// The height of each card the page showed, by row, as the scroll met them.
struct CardHeights
{
    QMap<int, QVariantList> rows;

    void record(QQuickItem *list)
    {
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems()) {
            const QVariant index = row->property("index");
            if (!index.isValid() || !row->isVisible() || rows.contains(index.toInt()))
                continue;
            QVariantList cards;
            // A row holds its cards once all of them are made.
            const QQuickItem *loader = ScrollBenchmark::findItem(row, QStringLiteral("rowCards"));
            const auto *made = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
            if (!made)
                continue;
            for (QQuickItem *card : made->childItems()) {
                if (card->inherits("QQuickRepeater"))
                    continue;
                cards.append(card->isVisible() ? card->height() : 0.0);
            }
            rows.insert(index.toInt(), cards);
        }
    }

    // One list per row of `rowCount`; a row the scroll never met is given the first one met.
    QVariantList all(int rowCount) const
    {
        QVariantList out;
        for (int row = 0; row < rowCount; ++row)
            out.append(QVariant(rows.value(row, rows.isEmpty() ? QVariantList() : rows.first())));
        return out;
    }
};

// The renderer's floor for the page: a list of the same rows, margins and spacing in a window
// of the same size, each card a plain Image of its picture tile's size over a plain Rectangle
// as tall as the rest of that card, no text; scrolled from the top to the end as the page was.
ScrollBenchmark::Frames floorFrames(QQmlEngine &engine, const QVariantMap &listGeometry, QSize windowSize,
                                    double cellWidth, const QVariantList &rows, double seconds)
{
    QTemporaryDir pictures;
    QVariantList urls;
    const QSize tile(qRound(cellWidth), qRound(cellWidth * 3 / 4));
    for (int hue = 0; hue < 360; hue += 45) {
        QImage picture(tile, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue, 90, 235));
        const QString file = pictures.filePath(QStringLiteral("%1.png").arg(hue));
        picture.save(file);
        urls.append(QUrl::fromLocalFile(file).toString());
    }
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "ListView { id: view; reuseItems: true; pixelAligned: true\n"
                      "  property size tile; property var pictures; property var heights; property real headerHeight\n"
                      "  property int columns\n"
                      "  header: Item { width: 1; height: view.headerHeight }\n"
                      "  delegate: Row { id: row; required property int index; spacing: 26\n"
                      "    readonly property var cards: view.heights[index]\n"
                      "    Repeater { model: view.columns\n"
                      "      delegate: Column { required property int index\n"
                      "        readonly property real cardHeight: row.cards[index] ?? 0\n"
                      "        visible: cardHeight > 0\n"
                      "        Image { width: view.tile.width; height: view.tile.height\n"
                      "          source: view.pictures[(row.index * view.columns + index) % view.pictures.length] }\n"
                      "        Rectangle { width: view.tile.width; color: \"#202020\"\n"
                      "          height: Math.max(0, cardHeight - view.tile.height) } } } } }\n",
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    QQuickWindow window;
    window.resize(windowSize);
    QVariantMap properties = listGeometry;
    properties.insert(QStringLiteral("model"), rows.size());
    properties.insert(QStringLiteral("tile"), QSizeF(tile));
    properties.insert(QStringLiteral("pictures"), urls);
    properties.insert(QStringLiteral("heights"), rows);
    properties.insert(QStringLiteral("columns"), rows.isEmpty() ? 1 : std::max<qsizetype>(1, rows.first().toList().size()));
    const std::unique_ptr<QObject> root = ScrollBenchmark::showIn(window, component, properties);
    auto *floor = qobject_cast<QQuickItem *>(root.get());
    if (!floor)
        return {};
    ScrollBenchmark::processFor(300);
    const double end = floor->property("contentHeight").toDouble() + floor->property("originY").toDouble()
                       - floor->height();
    return ScrollBenchmark::scroll(window, floor, end, scrollSpeed, seconds);
}

int runScroll(double seconds)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::atomic<int> served{0};
    const QJsonArray answer = rows();
    ScrollBenchmark::ThreadedFakeBackend server([&served, answer, images = ScrollBenchmark::screenshots()](const RecordedRequest &r) {
        if (r.path.endsWith(QStringLiteral("/vorla_design_annotations")))
            return std::optional<ScriptedResponse>(ScriptedResponse::json(answer));
        ScriptedResponse png = ScriptedResponse::empty(200);
        png.body = images.at(served++ % images.size());
        return std::optional<ScriptedResponse>(png.withHeader("Content-Type", "image/png"));
    });
    ManualClock clock;
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->values.insert(QStringLiteral("supabase.auth.token"),
                           QJsonDocument(FakeBackendSession::sessionJson(userId, clock.now().toSecsSinceEpoch() + 3600)).toJson());
    ServiceEndpoints endpoints;
    endpoints.backendProjectURL = server.fake->url();
    endpoints.backendAnonKey = QStringLiteral("anon-key-for-benchmarks");
    BackendOptions options;
    options.clock = &clock;
    options.autoRefreshToken = false;
    auto client = std::make_unique<BackendClient>(endpoints, storage, options);

    NotificationCenter notifications;
    AnnotationsPageModel model({client.get(), &clock, &notifications, server.fake->url(), server.fake->url()});
    QCoro::waitFor(model.load());

    QQmlEngine engine;
    QmlEngineSetup::configure(engine);
    QQmlComponent component(&engine);
    component.setData("import Vorla.Reference\nAnnotationsPage {}\n", QUrl(QStringLiteral("qrc:/bench/Annotations.qml")));
    QQuickWindow window;
    ScrollBenchmark::incubateAsTheApp(engine, window); // as the app's engine does
    window.resize(1200, 800);
    window.show();
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{"pageModel", QVariant::fromValue(&model)}, {"parent", QVariant::fromValue(window.contentItem())}}));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    qobject_cast<QQuickItem *>(page.get())->setSize(window.size());
    window.grabWindow();
    QQuickItem *list = ScrollBenchmark::findItem(window.contentItem(), QStringLiteral("annotationsGrid"));
    if (!list) {
        std::fprintf(stderr, "the page shows no cards\n");
        return 2;
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double end = list->property("contentHeight").toDouble() - list->height();
    CardHeights heights;
    const ScrollBenchmark::Frames frames
        = ScrollBenchmark::scroll(window, list, end, scrollSpeed, seconds, [&heights, list] { heights.record(list); });
    frames.print();
    const int rowCount = list->property("count").toInt();
    const double cellWidth = page->property("cellWidth").toDouble();
    QVariantMap geometry{{"width", list->width()}, {"height", list->height()}};
    for (const char *name : {"leftMargin", "rightMargin", "topMargin", "bottomMargin", "spacing"})
        geometry.insert(QString::fromLatin1(name), list->property(name));
    if (const auto *header = list->property("headerItem").value<QQuickItem *>())
        geometry.insert(QStringLiteral("headerHeight"), header->height());
    page.reset();
    window.hide();
    const ScrollBenchmark::Frames floor
        = floorFrames(engine, geometry, window.size(), cellWidth, heights.all(rowCount), seconds);
    std::printf("floor (plain Image and Rectangle cards, no text): ");
    floor.print();
    BenchmarkReport::anchor(QStringLiteral("bench_annotations_page scroll floor"), floor.figure(),
                            QStringLiteral("the same cards as a plain Image and Rectangle each, no text"));
    BenchmarkReport::result(QStringLiteral("bench_annotations_page scroll"), ScrollBenchmark::withFloor(frames, floor),
                            QStringLiteral("none over 16 ms"), frames.over() == 0);
    client.reset();
    return frames.over() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    FrameTrace::TracingApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.size() > 1 ? args.at(1) : QString();
    if (mode == QLatin1String("group"))
        return runGroup();
    if (mode == QLatin1String("search"))
        return runSearch();
    if (mode == QLatin1String("scroll") && args.size() > 3)
        scrollSpeed = std::max(10.0, args.at(3).toDouble()); // a run under valgrind, whose frames are slow
    if (mode == QLatin1String("scroll"))
        return runScroll(args.size() > 2 ? std::max(1.0, args.at(2).toDouble()) : 10.0);
    std::fprintf(stderr, "usage: bench_annotations_page group|search|scroll [seconds]\n");
    return 2;
}
