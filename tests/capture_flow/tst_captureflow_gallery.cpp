// The capture panel drawn offscreen at every step, floating and embedded, and a capture
// walked through it by pointer and keyboard.
#include "CaptureFlowFixture.h"
#include "FakeBackendSession.h"
#include "PageSnapshot.h"
#include "PortfolioService.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"

#include <QAccessible>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;
using Type = CaptureManager::UploadType;

namespace {

const QString module = QStringLiteral("Vorla.CaptureFlow");
const QString panelType = QStringLiteral("CaptureFlowView");
const QSize floating(380, 640);
const QSize embedded(1000, 640);
const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QUrl shareLink(QStringLiteral("https://vorla.example/ann/6f1c2d3e-0000-4000-8000-0000000000aa"));

QImage screenshot()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(0x2b, 0x4c, 0x6f));
    for (int y = 40; y < 120; ++y) {
        for (int x = 40; x < 600; ++x)
            image.setPixelColor(x, y, QColor(0xf2, 0xb1, 0x4a));
    }
    return image;
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

QString text(const PageSnapshot &snapshot, const char *objectName)
{
    QQuickItem *item = snapshot.item(QLatin1String(objectName));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QJsonObject projectRow(int n, const QString &title)
{
    return {{"id", QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))},
            {"user_id", userA}, {"title", title}, {"is_public", false}, {"sort_order", n}};
}

// The manager and a portfolio service on a signed-in fake backend that lists two projects.
struct Fixture : ManagerFixture
{
    Fixture()
        : session(userA)
        , service(*session.client)
    {
        session.fake.on("GET", "/rest/v1/portfolio_projects",
                        ScriptedResponse::json(QJsonArray{projectRow(1, "Brand refresh"), projectRow(2, "Mobile app")}));
        session.fake.on("GET", "/rest/v1/portfolio_items", ScriptedResponse::json(QJsonArray{}));
    }

    QVariantMap properties(bool isEmbedded = false)
    {
        return {{"captureManager", QVariant::fromValue(capture.get())},
                {"portfolioService", QVariant::fromValue(&service)},
                {"maxHeight", 640},
                {"isEmbedded", isEmbedded}};
    }

    bool load(PageSnapshot &snapshot, bool isEmbedded = false)
    {
        return snapshot.load(module, panelType, properties(isEmbedded), isEmbedded ? embedded : floating);
    }

    void saved(const std::optional<QUrl> &shareURL, const QString &name = QStringLiteral("Checkout"))
    {
        capture->setSaved(screenshot(), {name, QUuid::createUuid(), shareURL});
    }

    FakeBackendSession::Session session;
    PortfolioService service;
};

} // namespace

class TestCaptureFlowGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooser_data()
    {
        QTest::addColumn<bool>("isEmbedded");
        QTest::newRow("floating") << false;
        QTest::newRow("embedded") << true;
    }

    void chooser()
    {
        QFETCH(bool, isEmbedded);
        Fixture f;
        f.capture->setState(State::choosing, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot, isEmbedded), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "chooserHeading"), QStringLiteral("What is this?"));
        QCOMPARE(snapshot.item("chooserExplanation")->isVisible(), isEmbedded);
        QCOMPARE(text(snapshot, "chooserExplanation"),
                 QStringLiteral("Inspiration teaches your vorla. Your own work goes to your portfolio."));
        QCOMPARE(snapshot.item("stepPreview")->isVisible(), !isEmbedded);
        QCOMPARE(snapshot.item("embeddedImage")->isVisible(), isEmbedded);
        QCOMPARE(accessibleName(snapshot.item("inspirationRow")), QStringLiteral("Inspiration"));
        QCOMPARE(accessibleName(snapshot.item("myWorkRow")), QStringLiteral("My work"));
        QCOMPARE(accessibleName(snapshot.item("chooserCancel")), QStringLiteral("Cancel"));
        QVERIFY2(snapshot.write(panelType, isEmbedded ? "chooser-embedded" : "chooser"), qPrintable(snapshot.failure()));
    }

    void embeddedHeaderMarksTheStep_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("current");
        QTest::newRow("noting") << State::noting << "Note";
        QTest::newRow("extracting") << State::extracting << "Review";
        QTest::newRow("saved") << State::saved << "Done";
    }

    void embeddedHeaderMarksTheStep()
    {
        QFETCH(State, state);
        QFETCH(QString, current);
        Fixture f;
        f.capture->setState(state, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot, true), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("stepHeader")->property("stepIndex").toInt(),
                 QStringList({"Type", "Note", "Review", "Done"}).indexOf(current));
        QCOMPARE(accessibleName(snapshot.item("stepLabel-" + current)), current + ", current step");
        QVERIFY(!snapshot.item("stepPreview") || !snapshot.item("stepPreview")->isVisible());
        if (state == State::noting)
            QVERIFY2(snapshot.write(panelType, "noting-embedded"), qPrintable(snapshot.failure()));
    }

    void notingInspiration()
    {
        Fixture f;
        f.noting(Type::inspiration, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "noteHeading"), QStringLiteral("What caught your eye?"));
        QVERIFY(!snapshot.item("projectSection")->isVisible());
        QVERIFY(snapshot.item("noteField")->hasActiveFocus());
        QVERIFY(snapshot.item("continueButton")->isEnabled());
        QCOMPARE(accessibleName(snapshot.item("continueButton")), QStringLiteral("Continue"));
        QCOMPARE(accessibleName(snapshot.item("backButton")), QStringLiteral("Back"));
        QCOMPARE(accessibleName(snapshot.item("noteField")), QStringLiteral("What caught your eye?"));
        QVERIFY2(snapshot.write(panelType, "noting"), qPrintable(snapshot.failure()));
    }

    void notingOwnWorkWithProjects()
    {
        Fixture f;
        f.noting(Type::portfolio, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "noteHeading"), QStringLiteral("Describe this work"));
        QVERIFY(!snapshot.item("continueButton")->isEnabled());
        QTRY_VERIFY(snapshot.item("projectPicker")->isVisible());
        QCOMPARE(text(snapshot, "projectPickerLabel"), QStringLiteral("Pick a project"));
        QVERIFY2(snapshot.write(panelType, "noting-portfolio"), qPrintable(snapshot.failure()));

        QMetaObject::invokeMethod(snapshot.item("projectPicker"), "openMenu");
        QVERIFY2(snapshot.write(panelType, "noting-project-menu"), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("projectItem-00000000-0000-4000-8000-000000000002"));
        QCOMPARE(f.capture->selectedPortfolioProject()->title, QStringLiteral("Mobile app"));
        QCOMPARE(text(snapshot, "projectPickerLabel"), QStringLiteral("Mobile app"));
        QVERIFY(snapshot.item("continueButton")->isEnabled());

        QMetaObject::invokeMethod(snapshot.item("projectPicker"), "openMenu");
        click(snapshot.window(), snapshot.item("newProjectItem"));
        QTRY_VERIFY(snapshot.item("newProjectForm")->isVisible());
        QVERIFY(snapshot.item("projectNameField")->hasActiveFocus());
        QVERIFY(!snapshot.item("createProjectButton")->isEnabled());
        typeText(snapshot.window(), "Posters");
        QVERIFY(snapshot.item("createProjectButton")->isEnabled());
        QVERIFY2(snapshot.write(panelType, "noting-new-project"), qPrintable(snapshot.failure()));
    }

    void notingProjectsFailedToLoad()
    {
        Fixture f;
        f.session.fake.on("GET", "/rest/v1/portfolio_projects", ScriptedResponse::error(500, "500", "down"));
        f.noting(Type::portfolio, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QTRY_VERIFY(snapshot.item("projectError")->isVisible());
        QCOMPARE(text(snapshot, "projectError"), QStringLiteral("Couldn’t load your projects. Your image is still here."));
        QCOMPARE(accessibleName(snapshot.item("retryLoadingProjects")), QStringLiteral("Retry loading projects"));
        QVERIFY2(snapshot.write(panelType, "noting-load-failed"), qPrintable(snapshot.failure()));
    }

    void extracting_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("state");
        QTest::newRow("running") << "" << "extracting";
        QTest::newRow("failed") << "API error (500): The analysis service is unavailable." << "extraction-failed";
    }

    void extracting()
    {
        QFETCH(QString, error);
        QFETCH(QString, state);
        Fixture f; // no account linked: nothing is analysed
        f.capture->setExtracting(screenshot(), QStringLiteral("calm"));
        if (!error.isEmpty())
            f.capture->setExtractionError(error);
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.item("extractionStatus")->isVisible(), error.isEmpty());
        QCOMPARE(text(snapshot, "extractionStatus"), QStringLiteral("Analyzing design..."));
        QCOMPARE(snapshot.item("extractionFailure")->isVisible(), !error.isEmpty());
        QCOMPARE(text(snapshot, "extractionError"), error);
        QCOMPARE(accessibleName(snapshot.item("continueWithoutAnalysis")), QStringLiteral("Continue without analysis"));
        QCOMPARE(accessibleName(snapshot.item("extractionCancel")), QStringLiteral("Cancel"));
        QVERIFY2(snapshot.write(panelType, state), qPrintable(snapshot.failure()));
    }

    void sharePrompt_data()
    {
        QTest::addColumn<bool>("hasLink");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("link") << true << "Your reference is saved. Share it with a link.";
        QTest::newRow("private") << false << "Saved privately to your Vorla account.";
    }

    void sharePrompt()
    {
        QFETCH(bool, hasLink);
        QFETCH(QString, subtitle);
        Fixture f;
        f.saved(hasLink ? std::optional(shareLink) : std::nullopt);
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QCOMPARE(text(snapshot, "savedTitle"), QStringLiteral("Saved!"));
        QCOMPARE(text(snapshot, "savedSubtitle"), subtitle);
        QCOMPARE(snapshot.item("copyLinkButton")->isVisible(), hasLink);
        QCOMPARE(snapshot.item("shareButton")->isVisible(), hasLink);
        QCOMPARE(accessibleName(snapshot.item("doneButton")), QStringLiteral("Done"));
        QVERIFY2(snapshot.write(panelType, hasLink ? "share" : "share-private"), qPrintable(snapshot.failure()));
        if (!hasLink)
            return;
        // The outlined "Share" stands out from the dark panel: its outline is well lighter than
        // the panel beside it.
        QQuickItem *share = snapshot.item("shareButton");
        const QImage picture = snapshot.window()->grabWindow();
        const qreal ratio = picture.devicePixelRatio();
        const QPointF edge = share->mapToScene({0, share->height() / 2}) * ratio;
        const int outline = QColor(picture.pixel(int(edge.x()), int(edge.y()))).lightness();
        const int panel = QColor(picture.pixel(int(edge.x()) - 4, int(edge.y()))).lightness();
        QVERIFY2(outline - panel >= 30, qPrintable(QStringLiteral("outline %1, panel %2").arg(outline).arg(panel)));

        RecordingPasteboard pasteboard;
        click(snapshot.window(), snapshot.item("copyLinkButton"));
        QCOMPARE(pasteboard.texts(), QStringList{shareLink.toString()});
        QCOMPARE(accessibleName(snapshot.item("copyLinkButton")), QStringLiteral("Copied"));
        QVERIFY2(snapshot.write(panelType, "share-copied"), qPrintable(snapshot.failure()));
    }

    // The share menu's mail carries the design's name as its subject and the link as its
    // body, each encoded whole.
    void shareMenuCopiesOpensAndMails()
    {
        Fixture f;
        f.saved(shareLink, QStringLiteral("Cards & #1"));
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        RecordingUrlOpener opener;
        RecordingPasteboard pasteboard;

        click(snapshot.window(), snapshot.item("shareButton"));
        QTRY_VERIFY(snapshot.item("emailItem") && snapshot.item("emailItem")->isVisible());
        QVERIFY2(snapshot.write(panelType, "share-menu"), qPrintable(snapshot.failure()));
        click(snapshot.window(), snapshot.item("emailItem"));
        QCOMPARE(opener.opened().size(), 1);
        QCOMPARE(opener.opened().first().toEncoded(),
                 QByteArray("mailto:?subject=Cards%20%26%20%231"
                            "&body=https%3A%2F%2Fvorla.example%2Fann%2F6f1c2d3e-0000-4000-8000-0000000000aa"));

        click(snapshot.window(), snapshot.item("shareButton"));
        QTRY_VERIFY(snapshot.item("openInBrowserItem") && snapshot.item("openInBrowserItem")->isVisible());
        click(snapshot.window(), snapshot.item("openInBrowserItem"));
        QCOMPARE(opener.opened().last(), shareLink);

        click(snapshot.window(), snapshot.item("shareButton"));
        QTRY_VERIFY(snapshot.item("copyLinkItem") && snapshot.item("copyLinkItem")->isVisible());
        click(snapshot.window(), snapshot.item("copyLinkItem"));
        QCOMPARE(pasteboard.texts(), QStringList{shareLink.toString()});
        QCOMPARE(accessibleName(snapshot.item("copyLinkButton")), QStringLiteral("Copied"));
    }

    // Chooser → note → analysis → review → share → done, and back and cancel on the way.
    void aCaptureWalksThroughThePanel()
    {
        Fixture f;
        f.capture->setState(State::choosing, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();

        click(window, snapshot.item("myWorkRow"));
        QCOMPARE(f.capture->state(), State::noting);
        QCOMPARE(text(snapshot, "noteHeading"), QStringLiteral("Describe this work"));
        typeText(window, "grid study");
        click(window, snapshot.item("backButton"));
        QCOMPARE(f.capture->state(), State::choosing);

        click(window, snapshot.item("inspirationRow"));
        QCOMPARE(text(snapshot, "noteHeading"), QStringLiteral("What caught your eye?"));
        QCOMPARE(snapshot.item("noteField")->property("text").toString(), QString()); // a new step
        typeText(window, "  calm greens ");
        QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.capture->state(), State::noting);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->extractingNote(), std::optional<QString>(QStringLiteral("calm greens")));
        QVERIFY(snapshot.item("extractionLoadingView"));

        f.capture->setExtractionError(QStringLiteral("Failed to encode screenshot."));
        QTRY_VERIFY(snapshot.item("continueWithoutAnalysis")->isVisible());
        click(window, snapshot.item("continueWithoutAnalysis"));
        QCOMPARE(f.capture->state(), State::reviewing);
        QVERIFY(f.capture->review().tokens.analysisDeferred.value_or(false));
        QVERIFY(snapshot.item("tokenReviewView"));
        // The review fills the panel and scrolls inside itself; the panel does not scroll it,
        // even when the panel is shorter than the review would like.
        snapshot.window()->resize(floating.width(), 520);
        snapshot.root()->setProperty("height", 520);
        QQuickItem *scroller = snapshot.item("stepScroller");
        QVERIFY(!scroller->property("interactive").toBool());
        QCOMPARE(scroller->property("contentHeight").toReal(), scroller->height());

        f.saved(std::nullopt);
        QVERIFY(snapshot.item("sharePromptView"));
        click(window, snapshot.item("doneButton"));
        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(!snapshot.root()->property("stepView").value<QQuickItem *>());
    }

    void escapeCancelsTheChooserAndTheNote_data()
    {
        QTest::addColumn<State>("state");
        QTest::newRow("chooser") << State::choosing;
        QTest::newRow("noting") << State::noting;
    }

    void escapeCancelsTheChooserAndTheNote()
    {
        QFETCH(State, state);
        Fixture f;
        f.capture->setState(state, screenshot());
        PageSnapshot snapshot(QStringLiteral("capture_flow"));
        QVERIFY2(f.load(snapshot), qPrintable(snapshot.failure()));
        snapshot.window()->requestActivate();
        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QCOMPARE(f.capture->state(), State::idle);
    }
};

QTEST_MAIN(TestCaptureFlowGallery)
#include "tst_captureflow_gallery.moc"
