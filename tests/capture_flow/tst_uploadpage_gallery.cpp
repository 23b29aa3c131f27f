// The upload page and the app source field drawn offscreen in their states, and driven by the
// pointer, drags and keys the way a user would.
#include "AccountFixture.h"
#include "AlertPresenter.h"
#include "AppSourceFieldModel.h"
#include "CaptureFlowFixture.h"
#include "FakeBackend.h"
#include "PageSnapshot.h"
#include "ShortcutPreset.h"
#include "UploadPage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;

namespace {

const QString module = QStringLiteral("Vorla.CaptureFlow");
const QString pageType = QStringLiteral("UploadPageView");
const QString fieldType = QStringLiteral("AppSourceField");
const QSize pageSize(900, 640);
const QSize fieldSize(360, 300);

QString text(const PageSnapshot &snapshot, const char *objectName)
{
    QQuickItem *item = snapshot.item(QLatin1String(objectName));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

bool shown(const PageSnapshot &snapshot, const char *objectName)
{
    QQuickItem *item = snapshot.item(QLatin1String(objectName));
    return item && item->isVisible();
}

void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QByteArray png(const QColor &colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture(colour, {64, 40}).save(&buffer, "PNG");
    return bytes;
}

// A ready account's capture manager at idle.
struct PageFixture : ManagerFixture
{
    PageFixture()
        : account(true)
    {
        capture->setAuthManager(account.startReady());
    }

    bool load(PageSnapshot &snapshot, bool isIntroduction = false, int ratings = 0)
    {
        return snapshot.load(module, pageType,
                             {{"captureManager", QVariant::fromValue(capture.get())},
                              {"isIntroduction", isIntroduction},
                              {"introductoryRatingCount", ratings}},
                             pageSize);
    }
    UploadPage *page(const PageSnapshot &snapshot) const
    {
        return snapshot.root()->property("page").value<UploadPage *>();
    }

    AccountTest::AccountFixture account;
};

QJsonObject app(int id, const QString &name)
{
    return {{"id", id}, {"name", name}, {"publisher", name + " Labs"},
            {"url", QStringLiteral("https://apps.apple.com/app/id%1").arg(id)},
            // A closed local port refuses at once, where a name lookup could outlast the
            // snapshot's wait for pictures on a machine without a resolver's answer.
            {"icon", QStringLiteral("http://127.0.0.1:9/icons/%1.png").arg(id)}};
}

// The field on the snapshot's clock, searching the fake server.
struct FieldFixture
{
    bool load(PageSnapshot &snapshot, const QString &value = {})
    {
        if (!snapshot.load(module, fieldType, {{"value", value}}, fieldSize))
            return false;
        model = snapshot.root()->property("model").value<AppSourceFieldModel *>();
        model->setClock(&snapshot.clock());
        model->setSource(AppStoreApp::Source{fake.url(), &network, std::chrono::milliseconds(5000)});
        return true;
    }
    void type(PageSnapshot &snapshot, const QString &typed)
    {
        snapshot.item(QStringLiteral("appSourceQuery"))->forceActiveFocus();
        typeText(snapshot.window(), typed);
    }

    FakeBackend fake;
    QNetworkAccessManager network;
    AppSourceFieldModel *model = nullptr;
};

} // namespace

class TestUploadPageGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalPage()
    {
        PageFixture f;
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "dropZoneTitle"), QStringLiteral("Drop a screenshot"));
        QCOMPARE(text(snapshot, "dropZoneHint"), QStringLiteral("Or paste one with Ctrl+V"));
        QCOMPARE(text(snapshot, "captureButton"), QStringLiteral("Capture screen  Super+Shift+T"));
        QCOMPARE(text(snapshot, "formatLine"), QStringLiteral("PNG, JPEG, HEIC, TIFF or WebP · one image at a time"));
        QVERIFY(shown(snapshot, "chooseFileButton"));
        QVERIFY(!shown(snapshot, "introductionHeader"));
        QVERIFY(!shown(snapshot, "exploreFirstButton"));
        QVERIFY(!snapshot.item("uploadCaptureFlow")->property("active").toBool());
        QCOMPARE(snapshot.item("dropZone")->height(), snapshot.item("dropZone")->implicitHeight());
        QVERIFY2(snapshot.write(pageType, "normal"), qPrintable(snapshot.failure()));

        // The label follows the chosen preset.
        ShortcutPresets::save(ShortcutPreset::cmdOptionS);
        QCOMPARE(text(snapshot, "captureButton"), QStringLiteral("Capture screen  Super+Alt+S"));
        ShortcutPresets::save(ShortcutPreset::cmdShiftT);
    }

    void introduction_data()
    {
        QTest::addColumn<int>("ratings");
        QTest::addColumn<QString>("state");
        QTest::newRow("before any rating") << 0 << "introduction";
        QTest::newRow("after ratings") << 5 << "introduction-after-ratings";
    }
    void introduction()
    {
        QFETCH(int, ratings);
        QFETCH(QString, state);
        PageFixture f;
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot, true, ratings), qPrintable(snapshot.failure()));
        QVERIFY(shown(snapshot, "introductionHeader"));
        QVERIFY(text(snapshot, "introductionSubtitle").startsWith(ratings > 0 ? "Your reactions are saved." : "Start with a screenshot"));
        QVERIFY(!shown(snapshot, "captureButton"));
        QCOMPARE(text(snapshot, "captureYourScreenButton"), QStringLiteral("Capture your screen"));
        QCOMPARE(text(snapshot, "permissionNote"), QStringLiteral("Vorla looks at your screen only when you capture."));
        QCOMPARE(text(snapshot, "exploreFirstButton"), QStringLiteral("Explore Vorla first"));
        QVERIFY2(snapshot.write(pageType, state), qPrintable(snapshot.failure()));

        if (ratings == 0)
            return;
        QSignalSpy skipped(snapshot.root(), SIGNAL(skipIntroduction()));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre(snapshot.item("exploreFirstButton")));
        QCOMPARE(skipped.count(), 1);
    }

    // A drag over the page lights the drop zone; the drop starts the flow, which takes the page.
    void dragAndDrop()
    {
        PageFixture f;
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png(QColor(0x2b, 0x4c, 0x6f)));
        // Anywhere on the page, not only on the zone.
        const QPoint corner(30, 30);
        QDragEnterEvent enter(corner, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(snapshot.window(), &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(f.page(snapshot)->isDragTargeted());
        QCOMPARE(text(snapshot, "dropZoneTitle"), QStringLiteral("Drop to add it"));
        QTRY_COMPARE(snapshot.item("dropZone")->property("progress").toReal(), 1.0); // eased in over 0.15 s
        QVERIFY2(snapshot.write(pageType, "drop-targeted"), qPrintable(snapshot.failure()));

        QDropEvent drop(QPointF(corner), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(snapshot.window(), &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(!f.page(snapshot)->isDragTargeted());
        QTRY_COMPARE(f.capture->state(), State::choosing);
        QCOMPARE(f.capture->uploadVia(), QStringLiteral("macos_drop"));
        QVERIFY(!shown(snapshot, "uploadContent"));
        QTRY_VERIFY(shown(snapshot, "captureFlowView"));
        QVERIFY2(snapshot.write(pageType, "capture-flow"), qPrintable(snapshot.failure()));
    }

    // Ctrl+V with text on the clipboard: the page's alert.
    void pasteWithoutAnImage()
    {
        PageFixture f;
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
        snapshot.window()->requestActivate();
        QTest::keyClick(snapshot.window(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(f.page(snapshot)->alerts()->isPresenting());
        QCOMPARE(f.page(snapshot)->alerts()->title(), QStringLiteral("Couldn’t open image"));
        QCOMPARE(f.page(snapshot)->alerts()->message(),
                 QStringLiteral("The clipboard doesn’t have an image. Copy a screenshot and try again."));
        QVERIFY2(snapshot.write(pageType, "import-error"), qPrintable(snapshot.failure()));
    }

    void fieldSuggestionsAndKeys()
    {
        FieldFixture f;
        f.fake.on("GET", "/api/apps/search", ScriptedResponse::json(QJsonObject{
                                                 {"results", QJsonArray{app(1, "Sketch"), app(2, "Sketchbook"), app(3, "SketchUp")}}}));
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "appSourceMessage"), QStringLiteral("Help others find the product behind this reference."));
        QVERIFY2(snapshot.write(fieldType, "empty"), qPrintable(snapshot.failure()));

        f.type(snapshot, QStringLiteral("Ske"));
        QVERIFY(shown(snapshot, "appSourceDropdown"));
        QCOMPARE(snapshot.root()->property("value").toString(), QStringLiteral("Ske"));
        snapshot.clock().advance(AppSourceFieldModel::debounceMs);
        QTRY_VERIFY(shown(snapshot, "appSourceResult2"));
        QCOMPARE(f.fake.requests().size(), 1);
        QCOMPARE(f.fake.requests().first().rawQuery, QStringLiteral("q=Ske"));
        QCOMPARE(text(snapshot, "appSourceStatus"), QStringLiteral("App Store · US"));
        QCOMPARE(text(snapshot, "appSourceUseWithoutLink"), QStringLiteral("Use “Ske” without a link"));

        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QCOMPARE(f.model->active(), 1);
        QVERIFY(snapshot.item("appSourceResult1")->property("isHighlighted").toBool());
        QCOMPARE(snapshot.item("appSourceQuery")->property("cursorPosition").toInt(), 3); // the arrows never reach the box
        QVERIFY2(snapshot.write(fieldType, "suggestions"), qPrintable(snapshot.failure()));

        // Escape closes the list; typing opens it again.
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QVERIFY(!shown(snapshot, "appSourceDropdown"));
        typeText(snapshot.window(), QStringLiteral("t"));
        QVERIFY(shown(snapshot, "appSourceDropdown"));
        snapshot.clock().advance(AppSourceFieldModel::debounceMs);
        QTRY_COMPARE(f.fake.requests().size(), 2);
        QTRY_VERIFY(!f.model->isSearching());
        QTest::keyClick(snapshot.window(), Qt::Key_Down);
        QTest::keyClick(snapshot.window(), Qt::Key_Down);

        QTest::keyClick(snapshot.window(), Qt::Key_Return);
        QCOMPARE(snapshot.root()->property("value").toString(), QStringLiteral("https://apps.apple.com/app/id2"));
        QVERIFY(shown(snapshot, "appSourceChip"));
        QVERIFY(!shown(snapshot, "appSourceSearchBox"));
        QCOMPARE(text(snapshot, "appSourceChipTitle"), QStringLiteral("Sketchbook"));
        QCOMPARE(text(snapshot, "appSourceChipSubtitle"), QStringLiteral("Sketchbook Labs"));
        QVERIFY2(snapshot.write(fieldType, "chip-app"), qPrintable(snapshot.failure()));

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre(snapshot.item("appSourceRemove")));
        QCOMPARE(snapshot.root()->property("value").toString(), QString());
        QVERIFY(shown(snapshot, "appSourceSearchBox"));
    }

    void fieldError()
    {
        FieldFixture f;
        f.fake.on("GET", "/api/apps/search", ScriptedResponse::json(QJsonObject{}, 503));
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        f.type(snapshot, QStringLiteral("Notes"));
        snapshot.clock().advance(AppSourceFieldModel::debounceMs);
        QTRY_COMPARE(text(snapshot, "appSourceMessage"), QStringLiteral("Search unavailable. Paste a link instead."));
        QCOMPARE(snapshot.item("appSourceMessage")->property("color").value<QColor>(), QColor(0xff8a80));
        QCOMPARE(text(snapshot, "appSourceQuery"), QStringLiteral("Notes"));
        QVERIFY2(snapshot.write(fieldType, "error"), qPrintable(snapshot.failure()));

        // A link-like text is refused on Return, in the message line.
        QTest::keyClick(snapshot.window(), Qt::Key_A, Qt::ControlModifier);
        typeText(snapshot.window(), QStringLiteral("www.notes.app"));
        QCOMPARE(text(snapshot, "appSourceStatus"), QStringLiteral("Use a complete https:// link."));
        QVERIFY(!shown(snapshot, "appSourceUseWithoutLink"));
        QTest::keyClick(snapshot.window(), Qt::Key_Return);
        QCOMPARE(text(snapshot, "appSourceMessage"), QStringLiteral("Use a complete https:// link."));
        // Plain text reached the value with each key until the text became link-like.
        QCOMPARE(snapshot.root()->property("value").toString(), QStringLiteral("www"));
    }

    void fieldLinkRowAndBareChip()
    {
        FieldFixture f;
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        f.type(snapshot, QStringLiteral("https://www.notes.example/pricing"));
        QVERIFY(shown(snapshot, "appSourceLinkRow"));
        QVERIFY(!shown(snapshot, "appSourceStatus"));
        QCOMPARE(snapshot.item("appSourceLinkRow")->property("title").toString(),
                 QStringLiteral("Link www.notes.example"));
        QVERIFY2(snapshot.write(fieldType, "link-row"), qPrintable(snapshot.failure()));

        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centre(snapshot.item("appSourceLinkRow")));
        QCOMPARE(snapshot.root()->property("value").toString(), QStringLiteral("https://www.notes.example/pricing"));
        QCOMPARE(text(snapshot, "appSourceChipTitle"), QStringLiteral("notes.example"));
        QCOMPARE(text(snapshot, "appSourceChipSubtitle"), QStringLiteral("https://www.notes.example/pricing"));
        QVERIFY2(snapshot.write(fieldType, "chip-link"), qPrintable(snapshot.failure()));
    }
};

QTEST_MAIN(TestUploadPageGallery)
#include "tst_uploadpage_gallery.moc"
