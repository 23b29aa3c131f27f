#pragma once

#include "ServiceFixture.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LocalServiceLauncher;
class PageSnapshot;
class QQuickItem;
class QQuickWindow;
class VorlaApp;
class JourneyWindows;

// A user's walk through the real main window against the real local service.
//
// The local service runs in-process on a temporary folder (with the demo community) for the
// whole test program: the app's endpoints, its one backend client and its shared stores point
// at it for the life of the process. Each Journey is one user: signUp() makes a fresh account
// through the app's own account store, and the app's own routing opens the main window
// (LibraryWindow with LibraryView and its view model, drawn offscreen), on which the journey
// clicks, types and presses keys by object name. Every step waits for what it started to
// settle (deferred work, asynchronous loaders, pictures, popups) and fails on any warning, QML
// or other, printed meanwhile.
//
//   Journey user;
//   QVERIFY2(user.signUp(), user.why());
//   QVERIFY2(user.click("railDiscover"), user.why());
//   QVERIFY2(user.waitForText("pageTitle", "Discover"), user.why());
//   QCOMPARE(user.rows("saves?select=sample_id").size(), 1);
//
// Each step returns false with the reason in why(); the journey stops at the first.
class Journey
{
public:
    Journey();
    ~Journey();

    // The service every journey of the program uses.
    static ServiceFixture &service();
    // For a program whose journeys stop the service: vorla-service runs as the app runs it, a
    // child process on a temporary folder started by the app's LocalServiceLauncher (which
    // starts it again when it stops), instead of in-process. Call before the first Journey.
    static void runServiceAsProcess();
    // That launcher; null while the service runs in-process.
    static LocalServiceLauncher *serviceProcess();

    // MARK: Steps

    // A new account ("<name>.<time>@example.com") through the app's account store, the
    // onboarding done (with the first session's rating introduction when `firstSession`), and
    // the main window opened by the app's launch routing.
    bool signUp(const QString &name = QStringLiteral("walker"), bool firstSession = false);
    // The user quits with Ctrl+Q, the app's own Quit: the application object ends as the
    // process would.
    bool quit();
    // MARK: More than one person at this computer

    // The user signs out and the app ends: the next start shows the sign-in. The service keeps
    // the account, so signIn(email()) brings the same person back.
    bool signOut();
    // An account made earlier in this program signs in on the app started afresh (after
    // signOut()), as a second person at the same computer would; the onboarding is skipped as
    // for a returning member and the main window opens.
    bool signIn(const QString &email);

    // MARK: The welcome window

    // The app starts for a new user (no one signed in) with its welcome window drawn: the
    // window's steps reach it by its name, "onboarding".
    bool openWelcome();
    // A left click on the link `link` of a text (its linkAt()) in that window.
    bool clickLinkIn(const QString &windowName, const QString &objectName, const QString &link);

    // The app starts again (after quit(), or as if the user had quit): a new application object
    // whose launch routing opens the main window from the stored session. Process-wide objects
    // stay (the settings, the backend client, the shared stores), as the disk would keep them.
    bool restart();

    // A click (a left one unless told) in the middle of the item (scrolled into view first when
    // it sits in a Flickable), or at `at` in its own coordinates.
    bool click(const QString &objectName, Qt::MouseButton button = Qt::LeftButton);
    bool clickAt(const QString &objectName, QPointF at, Qt::MouseButton button = Qt::LeftButton);
    // The pointer rests on the item (tooltips show).
    bool hover(const QString &objectName);
    // Typed into whatever has the keyboard focus.
    bool type(const QString &text);
    bool key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool key(const QKeySequence &sequence);

    // Waits (a few seconds at most) for `condition`, then for the window to settle.
    bool waitUntil(const std::function<bool()> &condition, const QString &what);
    // Waits for a visible item of that name / its `text` to read `text`.
    bool waitFor(const QString &objectName);
    bool waitForText(const QString &objectName, const QString &text);
    // Waits until no visible item has that name.
    bool waitForGone(const QString &objectName);
    // Lets deferred work, loaders, pictures and popups settle; false on a warning or a GStreamer
    // (GLib) critical.
    bool settle();

    // Writes the window's picture (the main window, else the welcome window) to
    // <build>/snapshots/journeys/<page>-<state>.png.
    bool snapshot(const QString &page, const QString &state);

    // The service's process is killed (SIGKILL: no clean-up, as the system's out-of-memory
    // killer or a crash ends it); true once the app's launcher has it listening again.
    bool killService();

    // MARK: What the window shows

    QQuickWindow *window() const;
    // Items are named by object name, or by a path of names for an item inside another
    // ("discoverTile-0/saveButton").
    // The item of that name anywhere in the window, popups included; the visible one first.
    QQuickItem *item(const QString &objectName) const;
    // Every visible item of that name.
    QList<QQuickItem *> items(const QString &objectName) const;
    bool shows(const QString &objectName) const;
    // The item's `text` property.
    QString text(const QString &objectName) const;
    // The item's bounds in the window.
    QRectF sceneRect(const QString &objectName) const;
    // The application object of the current run.
    VorlaApp *app() const;

    // MARK: What the service stored

    // A table read as the signed-in user ("saves?select=sample_id"); empty on a failure.
    QJsonArray rows(const QString &pathAndQuery) const;
    // The signed-in user's id as the service issued it, and the address they signed up with.
    QString userID() const;
    QString email() const { return m_email; }

    // Designs of the user's own, stored as the app stores a saved capture (a picture in storage
    // and the design's row), before the window loads them. Returns their ids.
    QStringList addOwnDesigns(const QStringList &names);

    // MARK: Recording the screen

    // The recorder's bar and its area overlays are windows of their own beside the main window,
    // as the user meets them. A window is named by its object name ("recordingBarWindow") or by
    // that of the view it shows ("areaSelectionView": the area overlay of a screen), an item in
    // it by a path of names as in the main window.

    // For a program that records: from here on the recorder's capture program films a moving
    // test picture where the screen would be (an offscreen run has no screen to read), and what
    // the test computer says of itself while the recorder runs (an offscreen window cannot be
    // raised, no sound server) is no warning. Call before the first Journey.
    // False when the capture program is not installed.
    static bool recordTestPicture();
    // The shown top-level window of that name, the main window aside; null when none is.
    QQuickWindow *floatingWindow(const QString &windowName) const;
    // The visible item of that name in that window.
    QQuickItem *itemIn(const QString &windowName, const QString &objectName) const;
    bool waitForWindow(const QString &windowName);
    bool waitForWindowGone(const QString &windowName);
    // Waits for a visible item of that name in that window.
    bool waitForIn(const QString &windowName, const QString &objectName);
    bool clickIn(const QString &windowName, const QString &objectName);
    // The left button pressed at `from` and let go at `to` (the window's coordinates), with
    // the pointer moving between them as a hand would.
    bool dragIn(const QString &windowName, QPointF from, QPointF to);
    // The same in the main window, from the middle of the item by `by`.
    bool drag(const QString &objectName, QPointF by);

    // Why the last step failed.
    const char *why() const { return m_why.constData(); }

private:
    bool fail(const QString &why);
    // False, with what was printed, when GLib or GStreamer logged a critical since the last look.
    bool noCriticals();
    bool startApp();
    void stopApp();
    bool openedWindow();
    QPointF centre(QQuickItem *item) const;
    bool scrollIntoView(QQuickItem *item);

    std::unique_ptr<JourneyWindows> m_windows;
    std::unique_ptr<VorlaApp> m_app;
    QString m_email;
    QByteArray m_why;
    bool m_quitRequested = false;
    bool m_drawOnboarding = false;
};
