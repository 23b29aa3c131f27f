// Region captures on scripted screens, imports and batches through the capture manager, and
// the capture's own windows: overlays, the flow window and the alerts.
#include "PendingWork.h"
#include "CaptureOverlayPanel.h"
#include "CaptureWindowsFixture.h"
#include "ImageFileChooser.h"
#include "UploadCommit.h"
#include "WarningGuard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace CaptureTest;
using State = CaptureManager::CaptureState;

namespace {

constexpr Qt::WindowFlags overlayPanelFlags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
    | Qt::BypassWindowManagerHint | Qt::NoDropShadowWindowHint;

// The one overlay panel there is, or none.
CaptureOverlayPanel *onlyPanel()
{
    QList<CaptureOverlayPanel *> panels;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *panel = qobject_cast<CaptureOverlayPanel *>(window))
            panels.append(panel);
    }
    return panels.size() == 1 ? panels.first() : nullptr;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray pngBytes(QRgb colour)
{
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

class TestCaptureWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(offscreenPlatformNotes()); }

    void coversEveryScreenAndCropsTheDraggedRegion()
    {
        WindowsFixture f;
        f.presentInLibrary();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QImage frozen = pattern(screen * 2, 2);
        f.freezeScreens(frozen, 2);

        f.capture->startCapture(QStringLiteral("hotkey"));
        QCOMPARE(f.capture->state(), State::selecting);
        QTRY_COMPARE(f.overlays().size(), 2);
        QCOMPARE(f.freezer->freezes, 1);
        QWindow *panel = f.overlays().first();
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(panel->flags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        QCOMPARE(panel->geometry(), QGuiApplication::primaryScreen()->geometry());
        // Away from X11 the compositor places windows itself: the panel asks for the whole screen.
        QCOMPARE(panel->windowStates(), Qt::WindowFullScreen);
        QCOMPARE(f.lastProperties(QStringLiteral("capture_started")).value("surface").toString(), "hotkey");

        drag(panel, QPoint(60, 40), QPoint(10, 10));

        QCOMPARE(f.capture->state(), State::choosing);
        const QImage shot = f.capture->screenshot();
        QCOMPARE(shot.size(), QSize(100, 60));
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.pixel(0, 0), qRgb(20, 20, 0x40));
        QCOMPARE(shot.pixel(99, 59), qRgb(119, 79, 0x40));
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCOMPARE(f.presentedInLibrary, 1);
        QCOMPARE(f.lastProperties(QStringLiteral("upload_flow_started")).value("via").toString(), "macos_screenshot");
    }

    void cancelsOnASmallSelectionOrEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("a ten-point drag") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelsOnASmallSelectionOrEscape()
    {
        QFETCH(bool, escape);
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QGuiApplication::primaryScreen()->geometry().size()));
        f.capture->startCapture(QStringLiteral("menu_bar"));
        QTRY_COMPARE(f.overlays().size(), 1);
        QQuickWindow *panel = f.overlays().first();
        QTRY_VERIFY(panel->isVisible());

        if (escape) {
            QTRY_VERIFY(panel->activeFocusItem());
            QTest::keyClick(panel, Qt::Key_Escape);
        } else {
            drag(panel, QPoint(100, 100), QPoint(110, 140));
        }

        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCOMPARE(f.presentedInLibrary, 0);
    }

    // The panels are made once: a capture shows those an earlier one (or the start of the
    // application) made, with a fresh view over the new picture, and hides them again holding
    // neither.
    void keepsItsPanelsForTheNextCapture()
    {
        WindowsFixture f;
        f.presentInLibrary();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        f.capture->prepareOverlays();
        QList<QWindow *> prepared;
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (qobject_cast<CaptureOverlayPanel *>(window))
                prepared.append(window);
        }
        QCOMPARE(prepared.size(), 1);
        // Hidden again once it has drawn its first frame out of sight.
        QTRY_VERIFY(!prepared.first()->isVisible());

        QImage first(screen, QImage::Format_RGB32);
        first.fill(Qt::red);
        f.freezeScreens(first, 2);
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.overlays().size(), 2);
        QCOMPARE(static_cast<QWindow *>(f.overlays().first()), prepared.first());
        const QList<QPointer<QQuickWindow>> panels{f.overlays().first(), f.overlays().last()};
        QTRY_VERIFY(panels.last()->isVisible());
        drag(panels.first(), QPoint(100, 100), QPoint(110, 140));
        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QQuickWindow> &window : panels) {
            QVERIFY(window);
            QVERIFY(!window->isVisible());
            auto *panel = qobject_cast<CaptureOverlayPanel *>(window.data());
            QVERIFY(!panel->view());
            QVERIFY(panel->frozenImage().isNull());
        }

        QImage second(screen, QImage::Format_RGB32);
        second.fill(Qt::blue);
        f.freezeScreens(second, 2);
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.overlays().size(), 2);
        QCOMPARE(f.overlays(), QList<QQuickWindow *>({panels.first(), panels.last()}));
        for (QQuickWindow *window : f.overlays()) {
            auto *panel = qobject_cast<CaptureOverlayPanel *>(window);
            QCOMPARE(panel->frozenImage().pixel(0, 0), qRgb(0, 0, 255));
            QCOMPARE(panel->view()->property("frozenImage").value<QImage>().pixel(0, 0), qRgb(0, 0, 255));
            // The last capture's drag is gone with its view.
            QCOMPARE(panel->view()->property("selectionRect").toRectF(), QRectF());
        }
        QTRY_VERIFY(panels.last()->isVisible());
        // The panel draws the new picture (dimmed: 0.35 black over it), not the last one.
        const QImage drawn = panels.first()->grabWindow();
        const QRgb corner = drawn.pixel(0, drawn.height() - 1);
        QVERIFY2(qRed(corner) == 0 && qGreen(corner) == 0 && std::abs(qBlue(corner) - 166) <= 2,
                 qPrintable(QString::number(corner, 16)));
        drag(panels.last(), QPoint(60, 40), QPoint(10, 10));
        QCOMPARE(f.capture->state(), State::choosing);
        QCOMPARE(f.capture->screenshot().pixel(0, 0), qRgb(0, 0, 255));
    }

    // Before the first capture each panel draws a frame where no one sees it, taking neither
    // the keyboard nor the active window, and hides again as it was, so that the shortcut does
    // not wait for its scene graph and first frame.
    void drawsEachPanelsFirstFrameAheadOfTheFirstCapture()
    {
        WindowsFixture f;
        f.presentInLibrary();
        QWindow other;
        other.show();
        other.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &other);
        QSignalSpy activated(qGuiApp, &QGuiApplication::focusWindowChanged);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();

        f.capture->prepareOverlays();
        CaptureOverlayPanel *panel = onlyPanel();
        QVERIFY(panel);
        QVERIFY(panel->isPreparing());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry().size(), screen.size());
        QVERIFY(!panel->geometry().intersects(QGuiApplication::primaryScreen()->virtualGeometry()));
        QCOMPARE(panel->type(), Qt::ToolTip);
        QVERIFY(panel->flags().testFlags(Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput));
        QVERIFY(panel->view());
        QVERIFY(!panel->hasDrawnFrame());

        QSignalSpy prepared(panel, &CaptureOverlayPanel::prepared);
        QVERIFY(prepared.wait(10000));
        QVERIFY(panel->hasDrawnFrame());
        QVERIFY(!panel->isPreparing());
        QVERIFY(!panel->isVisible());
        QVERIFY(!panel->view());
        QCOMPARE(panel->geometry(), screen);
        QCOMPARE(panel->flags(), overlayPanelFlags);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(QGuiApplication::focusWindow(), &other);

        // Preparing again draws nothing more.
        f.capture->prepareOverlays();
        QCOMPARE(onlyPanel(), panel);
        QVERIFY(!panel->isVisible());
        QVERIFY(!panel->prepareFirstFrame(*f.capture->overlayView()));

        f.freezeScreens(pattern(screen.size()));
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.overlays(), QList<QQuickWindow *>({panel}));
        QTRY_COMPARE(QGuiApplication::focusWindow(), panel);
        QCOMPARE(prepared.count(), 1);
    }

    // A capture that comes while a panel still prepares takes the panel as a capture shows it.
    void takesAPanelStillPreparingForTheCapture()
    {
        WindowsFixture f;
        f.presentInLibrary();
        f.capture->prepareOverlays();
        CaptureOverlayPanel *panel = onlyPanel();
        QVERIFY(panel);
        QVERIFY(panel->isPreparing());
        QSignalSpy prepared(panel, &CaptureOverlayPanel::prepared);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QImage frozen = pattern(screen.size());
        f.capture->showOverlays({FrozenDisplay{QGuiApplication::primaryScreen(), frozen}});
        QCOMPARE(f.overlays(), QList<QQuickWindow *>({panel}));
        QVERIFY(!panel->isPreparing());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), screen);
        QCOMPARE(panel->flags(), overlayPanelFlags);
        QCOMPARE(panel->view()->property("frozenImage").value<QImage>(), frozen);
        QCOMPARE(panel->view()->property("manager").value<CaptureManager *>(), f.capture.get());
        QTRY_VERIFY(panel->hasDrawnFrame());
        QCoreApplication::processEvents();
        QVERIFY(panel->isVisible());
        QCOMPARE(prepared.count(), 0);
    }

    void drawsOutOfSightWhereThePlatformAllows_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("outOfSight");
        QTest::newRow("X11") << QStringLiteral("xcb") << true;
        QTest::newRow("no display") << QStringLiteral("offscreen") << true;
        QTest::newRow("Wayland") << QStringLiteral("wayland") << false;
        QTest::newRow("Wayland with EGL") << QStringLiteral("wayland-egl") << false;
    }

    void drawsOutOfSightWhereThePlatformAllows()
    {
        QFETCH(QString, platform);
        QFETCH(bool, outOfSight);
        QCOMPARE(CaptureOverlayPanel::drawsOutOfSight(platform), outOfSight);
    }

    // Drawing a screen's first frame holds the interface: the panel a user looks at comes
    // first, the other screens once it has drawn.
    void showsTheOtherScreensAfterTheKeyPanelsFirstFrame()
    {
        WindowsFixture f;
        f.presentInLibrary();
        const QImage frozen = pattern(QGuiApplication::primaryScreen()->geometry().size());
        f.freezeScreens(frozen, 2);
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(f.overlays().size(), 2);
        const QList<QQuickWindow *> panels = f.overlays();
        QTRY_VERIFY(panels.last()->isVisible());
        drag(panels.first(), QPoint(100, 100), QPoint(110, 140)); // too small: cancelled
        QCOMPARE(f.capture->state(), State::idle);

        QSignalSpy keyFrames(panels.first(), &QQuickWindow::frameSwapped);
        QList<int> keyFramesWhenShown;
        connect(panels.last(), &QWindow::visibleChanged, this, [&](bool visible) {
            if (visible)
                keyFramesWhenShown.append(int(keyFrames.count()));
        });
        f.capture->startCapture(QStringLiteral("hotkey"));
        QTRY_COMPARE(keyFramesWhenShown.size(), 1);
        QVERIFY(panels.first()->isVisible());
        QCOMPARE_GE(keyFramesWhenShown.first(), 1);
    }

    void startsOneCaptureAtATime_data()
    {
        QTest::addColumn<bool>("closeBeforeFreezing");
        QTest::addColumn<int>("freezes");
        QTest::addColumn<int>("overlays");
        QTest::newRow("a second press") << false << 1 << 1;
        QTest::newRow("closed before the screens froze") << true << 0 << 0;
    }
    void startsOneCaptureAtATime()
    {
        QFETCH(bool, closeBeforeFreezing);
        QFETCH(int, freezes);
        QFETCH(int, overlays);
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QGuiApplication::primaryScreen()->geometry().size()));
        // Whatever the last upload chose, a capture starts as a plain inspiration.
        PortfolioProject project;
        project.id = QUuid::createUuid();
        f.capture->prepareNewUpload(QUuid::createUuid(), project);
        QCOMPARE(f.capture->uploadType(), CaptureManager::UploadType::portfolio);

        f.capture->startCapture(QStringLiteral("hotkey"));
        QCOMPARE(f.capture->uploadType(), CaptureManager::UploadType::inspiration);
        QCOMPARE(f.capture->initialCollectionId(), std::nullopt);
        QCOMPARE(f.capture->selectedPortfolioProject(), std::nullopt);
        if (closeBeforeFreezing)
            f.capture->closeFlow();
        else
            f.capture->startCapture(QStringLiteral("hotkey"));
        PendingWork::finish();

        QCOMPARE(f.freezer->freezes, freezes);
        QCOMPARE(f.overlays().size(), overlays);
        QCOMPARE(f.events().count(QStringLiteral("capture_started")), 1);
        QCOMPARE(f.capture->state(), closeBeforeFreezing ? State::idle : State::selecting);
    }

    // A capture that cannot start says why, in an alert and in the log; "Show Upload" brings
    // the open upload forward.
    void anOpenUploadSaysWhyNoCaptureStarts()
    {
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QGuiApplication::primaryScreen()->geometry().size()));
        f.capture->setState(State::choosing, pattern(QSize(40, 30)));
        QTest::ignoreMessage(QtWarningMsg, "No capture started: an upload is still open (step \"choosing\").");

        f.capture->startCapture(QStringLiteral("hotkey"));

        QTRY_VERIFY(f.alerts().isPresenting());
        QCOMPARE(f.alerts().title(), QStringLiteral("Finish your upload first"));
        QCOMPARE(f.alerts().message(), QStringLiteral("An upload is still open. Save it or discard it, then capture again."));
        QCOMPARE(f.alertButtons(), QStringList({"Show Upload", "Cancel"}));
        QCOMPARE(f.freezer->freezes, 0);
        f.alerts().answer(0);
        QTRY_COMPARE(f.presentedInLibrary, 1);
        QCOMPARE(f.capture->state(), State::choosing);
    }

    // What a finished upload or a lost capture leaves behind does not keep the next capture
    // from starting.
    void leftoversGiveWayToTheNextCapture_data()
    {
        QTest::addColumn<bool>("savedUpload"); // else: panels gone from the screen
        QTest::newRow("a saved upload") << true;
        QTest::newRow("panels off screen") << false;
    }
    void leftoversGiveWayToTheNextCapture()
    {
        QFETCH(bool, savedUpload);
        WindowsFixture f;
        f.presentInLibrary();
        f.freezeScreens(pattern(QGuiApplication::primaryScreen()->geometry().size()));
        if (savedUpload) {
            f.capture->setState(State::saved, pattern(QSize(40, 30)));
        } else {
            f.capture->startCapture(QStringLiteral("hotkey"));
            QTRY_COMPARE(f.overlays().size(), 1);
            QTRY_VERIFY(f.overlays().first()->isVisible());
            f.overlays().first()->hide();
            QTest::ignoreMessage(QtWarningMsg, "The last capture's panels were no longer on screen; that capture is closed.");
        }
        const int freezesBefore = f.freezer->freezes;

        f.capture->startCapture(QStringLiteral("hotkey"));

        QCOMPARE(f.capture->state(), State::selecting);
        QTRY_COMPARE(f.freezer->freezes, freezesBefore + 1);
        QTRY_COMPARE(f.overlays().size(), 1);
        QTRY_VERIFY(f.overlays().first()->isVisible());
        QVERIFY(!f.alerts().isPresenting());
    }

    void refusesCaptureItCannotMake_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("freezeError"); // -1: the screens freeze
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<int>("freezes");

        const QString wayland = QStringLiteral(
            "Screen capture isn’t available in a Wayland session on this computer. Use Upload Image… instead.");
        const QString again = QStringLiteral("Try Capture again. You can also upload a screenshot from your computer.");
        QTest::newRow("a Wayland session") << "wayland" << "wayland" << -1 << wayland << true << 0;
        QTest::newRow("XWayland") << "xcb" << "wayland" << -1 << wayland << true << 0;
        QTest::newRow("a grab that failed") << "xcb" << "x11" << int(DisplayFreezeError::GrabFailed) << again
                                            << false << 1;
        QTest::newRow("no screen") << "xcb" << "x11" << -1 << again << false << 1;
    }
    void refusesCaptureItCannotMake()
    {
        QFETCH(QString, platform);
        QFETCH(QString, session);
        QFETCH(int, freezeError);
        QFETCH(QString, message);
        QFETCH(bool, permissionDenied);
        QFETCH(int, freezes);
        WindowsFixture f;
        f.presentInLibrary();
        f.capture->setCaptureAccess(CaptureAccess(platform, session));
        if (freezeError >= 0)
            f.freezer->result = std::unexpected(DisplayFreezeError(freezeError));

        f.capture->startCapture(QStringLiteral("hotkey"));

        QTRY_VERIFY(f.alerts().isPresenting());
        QCOMPARE(f.alerts().title(), QStringLiteral("Couldn’t capture your screen"));
        QCOMPARE(f.alerts().message(), message);
        QCOMPARE(f.alertButtons(), QStringList({"Upload an Image", "Cancel"}));
        QCOMPARE(f.freezer->freezes, freezes);
        QCOMPARE(f.capture->state(), State::idle);
        QVERIFY(f.capture->overlayWindows().isEmpty());
        QCOMPARE(f.lastProperties(QStringLiteral("capture_failed")).value("permission_denied").toBool(),
                 permissionDenied);

        // "Upload an Image" goes on with the file dialog.
        f.alerts().answer(0);
        QTRY_VERIFY(f.capture->imageChooser()->isChoosing());
        f.capture->imageChooser()->reject();
        QTRY_VERIFY(!f.capture->imageChooser()->isChoosing());
        QCOMPARE(f.capture->state(), State::idle);
    }

    void importsTheChosenFileOnly_data()
    {
        QTest::addColumn<QString>("file"); // in the fixture folder, or a whole URL
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("alert");

        QTest::newRow("a PNG") << "shot.png" << true << "";
        QTest::newRow("a text file") << "notes.txt" << false << "";
        QTest::newRow("a remote address") << "https://example.com/shot.png" << false << "";
        QTest::newRow("a 200 MB file") << "huge.png" << false << "The image is too large to open.";
    }
    void importsTheChosenFileOnly()
    {
        QFETCH(QString, file);
        QFETCH(bool, started);
        QFETCH(QString, alert);
        WindowsFixture f;
        f.presentInLibrary();
        const QDir folder(f.dir.path());
        QVERIFY(writeFile(folder.filePath(QStringLiteral("shot.png")), pngBytes(qRgb(1, 2, 3))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("notes.txt")), "hello"));
        QFile huge(folder.filePath(QStringLiteral("huge.png")));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(200LL * 1024 * 1024));
        huge.close();
        const QUuid before = f.capture->uploadCommit()->referenceID();

        f.capture->importImage(QStringLiteral("file_menu"));
        QTRY_VERIFY(f.capture->imageChooser()->isChoosing());
        f.capture->imageChooser()->accept(file.contains(QLatin1Char(':')) ? QUrl(file)
                                                                         : QUrl::fromLocalFile(folder.filePath(file)));

        if (started) {
            QTRY_COMPARE(f.capture->state(), State::choosing);
            QCOMPARE(f.capture->screenshot().pixel(0, 0), qRgb(1, 2, 3));
            QVERIFY(f.capture->uploadCommit()->referenceID() != before);
            QCOMPARE(f.presentedInLibrary, 1);
            QCOMPARE(f.lastProperties(QStringLiteral("sample_imported")).value("surface").toString(), "file_menu");
            QCOMPARE(f.lastProperties(QStringLiteral("upload_flow_started")).value("via").toString(), "macos_file");
            return;
        }
        if (!alert.isEmpty()) {
            QTRY_VERIFY(f.alerts().isPresenting());
            QCOMPARE(f.alerts().title(), alert);
        } else {
            PendingWork::finish();
            QVERIFY(!f.alerts().isPresenting());
        }
        QCOMPARE(f.capture->state(), State::idle);
        QCOMPARE(f.presentedInLibrary, 0);
        QVERIFY(!f.events().contains(QStringLiteral("sample_imported")));
    }

    void takesBatchItemsInTurnEachWithAFreshCommit()
    {
        WindowsFixture f;
        f.presentInLibrary();
        const QDir folder(f.dir.path() + QStringLiteral("/drop"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("1-first.png")), pngBytes(qRgb(10, 0, 0))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("2-broken.png")), "not an image"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("3-third.PNG")), pngBytes(qRgb(30, 0, 0))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("notes.txt")), "skipped"));
        const QUrl loose = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("loose.webp")));

        f.capture->startBatchImport({QUrl::fromLocalFile(folder.path()), loose});

        QTRY_COMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->batchTotal(), 4);
        QCOMPARE(f.capture->batchQueueCount(), 3);
        QCOMPARE(f.capture->batchProgress(), 0);
        QCOMPARE(f.capture->batchFileNameHint(), std::optional<QString>(QStringLiteral("1-first")));
        QCOMPARE(f.capture->screenshot().pixel(0, 0), qRgb(10, 0, 0));
        QCOMPARE(f.presentedInLibrary, 1);
        const QVariantMap started = f.lastProperties(QStringLiteral("upload_flow_started"));
        QCOMPARE(started.value("via").toString(), "macos_batch");
        QCOMPARE(started.value("image_count").toInt(), 4);
        const QUuid firstReference = f.capture->uploadCommit()->referenceID();

        // "Done" on the saved first item starts the next readable one.
        f.capture->setSaved(f.capture->screenshot(), {QStringLiteral("First"), QUuid::createUuid(), {}});
        f.capture->openSavedInLibrary();

        QTRY_COMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->batchFileNameHint(), std::optional<QString>(QStringLiteral("3-third")));
        QCOMPARE(f.capture->screenshot().pixel(0, 0), qRgb(30, 0, 0));
        QCOMPARE(f.capture->batchProgress(), 1); // the broken one, passed over
        QCOMPARE(f.capture->batchQueueCount(), 1);
        QVERIFY(f.capture->uploadCommit()->referenceID() != firstReference);

        // The last item is missing: the batch ends with it passed over, and "Done" ends the flow.
        f.capture->setSaved(f.capture->screenshot(), {QStringLiteral("Third"), QUuid::createUuid(), {}});
        f.capture->openSavedInLibrary();
        QCOMPARE(f.capture->state(), State::idle);
        QTRY_COMPARE(f.capture->batchProgress(), 2);
        QCOMPARE(f.capture->batchQueueCount(), 0);
        QCOMPARE(f.capture->state(), State::idle);
    }

    void clearsTheQueueWhenTheFlowEnds_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("cancel") << false;
        QTest::newRow("sign-out") << true;
    }
    void clearsTheQueueWhenTheFlowEnds()
    {
        QFETCH(bool, signOut);
        WindowsFixture f;
        f.presentInLibrary();
        QList<QUrl> files;
        for (const char *name : {"a.png", "b.png", "c.png"}) {
            QVERIFY(writeFile(f.dir.filePath(QLatin1String(name)), pngBytes(qRgb(5, 5, 5))));
            files.append(QUrl::fromLocalFile(f.dir.filePath(QLatin1String(name))));
        }
        f.capture->startBatchImport(files);
        QTRY_COMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->batchQueueCount(), 2);

        if (signOut)
            f.capture->resetForSignOut();
        else
            f.capture->closeFlow();

        QCOMPARE(f.capture->batchQueueCount(), 0);
        QCOMPARE(f.capture->batchFileNameHint(), std::nullopt);
        // A later save's "Done" ends its own flow and starts nothing stale.
        f.capture->setSaved(picture(), {QStringLiteral("Later"), QUuid::createUuid(), {}});
        f.capture->openSavedInLibrary();
        PendingWork::finish();
        QCOMPARE(f.capture->state(), State::idle);
    }

    void showsTheFlowInAWindowOfItsOwn()
    {
        WindowsFixture f;
        f.capture->startUploadFlow(picture(), QStringLiteral("macos_paste"));
        f.capture->presentCaptureFlow();
        auto *window = qobject_cast<QQuickWindow *>(f.capture->flowWindow());
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window->width(), 380);
        QVERIFY(window->height() > 0 && window->height() <= 640);
        auto *view = window->property("view").value<QQuickItem *>();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("captureFlowPlaceholderStep"));

        // A second call brings the same window forward.
        f.capture->showFlowWindow();
        QCOMPARE(f.capture->flowWindow(), window);

        // Closing it while a save runs changes nothing.
        f.capture->setIsSavingCapture(true);
        QVERIFY(!window->close());
        QCOMPARE(f.capture->state(), State::choosing);
        QCOMPARE(f.capture->flowWindow(), window);

        // Closing it mid-flow abandons the flow.
        f.capture->setIsSavingCapture(false);
        const QPointer<QQuickWindow> closed(window);
        window->close();
        QCOMPARE(f.capture->state(), State::idle);
        QCOMPARE(f.capture->flowWindow(), nullptr);
        QTRY_VERIFY(!closed);
    }
};

QTEST_MAIN(TestCaptureWindows)
#include "tst_capturewindows.moc"
