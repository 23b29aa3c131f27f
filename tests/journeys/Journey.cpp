#include "Journey.h"

#include "AppDelegate.h"
#include "AuthClient.h"
#include "AuthManager.h"
#include "BackendClient.h"
#include "BackendConnection.h"
#include "BackendReadiness.h"
#include "CloudSyncService.h"
#include "FileAuthLocalStorage.h"
#include "GLibCriticals.h"
#include "LibraryStore.h"
#include "LocalServiceLauncher.h"
#include "MotionPreference.h"
#include "PageSnapshot.h"
#include "PngBytes.h"
#include "QmlTestHelper.h"
#include "ShellDateFormat.h"
#include "UserDefaults.h"
#include "VorlaApp.h"
#include "WarningGuard.h"
#include "WindowRouter.h"

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

constexpr int stepTimeoutMs = 10'000;
const QString password = QStringLiteral("secret-pass");

// The window's own size and place: a journey draws the window as the app opens it.
const QSize asTheWindowOpens;

void collectVisible(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectVisible(child, objectName, found);
}

// The item a popup shows in (under the window's overlay), when it is one and is open.
QQuickItem *popupItem(QObject *popup)
{
    if (!popup->inherits("QQuickPopup") || !popup->property("visible").toBool())
        return nullptr;
    QQuickItem *item = popup->property("contentItem").value<QQuickItem *>();
    while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay"))
        item = item->parentItem();
    return item;
}

QImage designPicture(int n)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 47) % 360, 120, 210));
    QPainter painter(&image);
    painter.fillRect(40, 40, 560, 60, QColor(255, 255, 255));
    painter.fillRect(40, 140, 260, 200, QColor(30, 30, 30));
    return image;
}

} // namespace

// The app's windows as the journey sees them: the main window is built from the application's
// own properties and drawn offscreen through a PageSnapshot; the onboarding window is only
// recorded as open or closed (the journeys start after it).
class JourneyWindows final : public WindowRouter
{
public:
    std::function<QVariantMap()> libraryProperties;
    std::function<QVariantMap()> onboardingProperties;
    std::unique_ptr<PageSnapshot> library;
    // Drawn where the journey walks the welcome window (drawOnboarding).
    std::unique_ptr<PageSnapshot> onboarding;
    bool drawOnboarding = false;
    bool onboardingOpen = false;
    QString failure;

    void openWindow(const QString &identifier) override
    {
        if (identifier == QLatin1String(onboardingWindow)) {
            if (drawOnboarding && !onboarding)
                drawTheOnboardingWindow();
            if (!std::exchange(onboardingOpen, true))
                Q_EMIT windowAppeared(identifier);
            return;
        }
        if (library)
            return;
        library = std::make_unique<PageSnapshot>(QStringLiteral("journeys"));
        ShellDateFormat::setClock(nullptr); // dates read against the time the service writes
        if (!library->load(QStringLiteral("Vorla.App"), QStringLiteral("LibraryWindow"), libraryProperties(),
                           asTheWindowOpens)) {
            failure = library->failure();
            return;
        }
        connect(library->window(), &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                QMetaObject::invokeMethod(this, [this] { dismissWindow(QLatin1String(libraryWindow)); },
                                          Qt::QueuedConnection);
        });
        Q_EMIT windowAppeared(identifier);
    }

    void dismissWindow(const QString &identifier) override
    {
        if (identifier == QLatin1String(onboardingWindow)) {
            onboarding.reset();
            if (std::exchange(onboardingOpen, false))
                Q_EMIT windowDisappeared(identifier);
            return;
        }
        if (!library)
            return;
        library.reset();
        Q_EMIT windowDisappeared(identifier);
    }

    bool isWindowOpen(const QString &identifier) const override
    {
        return identifier == QLatin1String(onboardingWindow) ? onboardingOpen : library != nullptr;
    }
    bool hasVisibleWindows() const override { return onboardingOpen || library; }
    void activateApplication() override {}

private:
    void drawTheOnboardingWindow()
    {
        onboarding = std::make_unique<PageSnapshot>(QStringLiteral("journeys"));
        if (!onboarding->load(QStringLiteral("Vorla.App"), QStringLiteral("OnboardingWindow"), onboardingProperties(),
                              asTheWindowOpens))
            failure = onboarding->failure();
    }
};

// MARK: The service

namespace {

bool g_serviceAsProcess = false;

// A computer the app never ran on: no settings and no session of an earlier run.
void forgetEarlierRuns()
{
    QFile::remove(UserDefaults::standardFilePath());
    QDir(FileAuthLocalStorage::defaultDirectory()).removeRecursively();
}

// Before anything reads the endpoints or makes the backend client: they are the process's
// from then on.
void pointTheAppAt(const QUrl &url, const QString &anonKey)
{
    LocalServiceLauncher::pointEndpointsAt(url, anonKey);
    qputenv("VORLA_BACKEND_STORAGE_URL", url.toString(QUrl::StripTrailingSlash).toUtf8());
    BackendReadiness::shared().markReady();
}

LocalServiceLauncher *startServiceProcess()
{
    forgetEarlierRuns();
    static QTemporaryDir folder;
    LocalServiceLauncher::Options options;
    options.program = LocalServiceLauncher::defaultProgram(); // the build tree's, as for the app
    options.dataDir = folder.filePath(QStringLiteral("service"));
    options.logPath = folder.filePath(QStringLiteral("service.log"));
    auto *launcher = new LocalServiceLauncher(options, UserDefaults::standard());
    QSignalSpy started(launcher, &LocalServiceLauncher::started);
    launcher->start();
    if (!started.wait(30'000) && started.isEmpty())
        qFatal("vorla-service did not start: %s", qPrintable(launcher->problem()));
    pointTheAppAt(launcher->announcement()->url, launcher->announcement()->anonKey);
    return launcher;
}

// A table read over HTTP, as the app reads it.
QJsonArray restRows(const QString &pathAndQuery, const QString &accessToken)
{
    static QNetworkAccessManager network;
    QNetworkRequest request(QUrl(qEnvironmentVariable("VORLA_BACKEND_URL") + QStringLiteral("/rest/v1/") + pathAndQuery));
    request.setRawHeader("apikey", qgetenv("VORLA_BACKEND_ANON_KEY"));
    request.setRawHeader("Authorization", "Bearer " + accessToken.toLatin1());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    reply->deleteLater();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return {};
    return QJsonDocument::fromJson(reply->readAll()).array();
}

} // namespace

void Journey::runServiceAsProcess()
{
    g_serviceAsProcess = true;
}

LocalServiceLauncher *Journey::serviceProcess()
{
    if (!g_serviceAsProcess)
        return nullptr;
    static LocalServiceLauncher *const launcher = startServiceProcess();
    return launcher;
}

ServiceFixture &Journey::service()
{
    static ServiceFixture *const fixture = [] {
        forgetEarlierRuns();
        ServiceOptions options;
        // Tokens and rows carry real times: the app reads them against the system clock.
        options.now = [] { return QDateTime::currentDateTimeUtc(); };
        auto *made = new ServiceFixture(options);
        made->options.now = options.now;
        if (!made->start())
            qFatal("The local service did not start: %s", qPrintable(made->error));
        if (!QCoro::waitFor(made->service->seedDemoCommunity()))
            qFatal("The demo community could not be written.");
        pointTheAppAt(made->url(), made->anonKey());
        return made;
    }();
    return *fixture;
}

// MARK: Life

Journey::Journey()
{
    failOnUnexpectedWarnings();
    // GStreamer's criticals (a player or recorder torn down badly) fail the journey as warnings do.
    GLibCriticals::watch();
    GLibCriticals::take();
    if (g_serviceAsProcess)
        serviceProcess();
    else
        service();
    // The desktop asks for reduced motion: every animation shows its end state at once, so a
    // step's outcome never waits on a transition.
    MotionPreference::shared()->setDesktopAnswer(true);
}

Journey::~Journey()
{
    stopApp();
    // What the app's end printed: the windows, players and recorders are gone by now.
    if (!noCriticals())
        QTest::qFail(m_why.constData(), __FILE__, __LINE__);
}

bool Journey::noCriticals()
{
    const QStringList criticals = GLibCriticals::take();
    if (criticals.isEmpty())
        return true;
    return fail(QStringLiteral("printed:\n") + criticals.join(QLatin1Char('\n')));
}

bool Journey::startApp()
{
    m_windows = std::make_unique<JourneyWindows>();
    VorlaAppEnvironment environment;
    environment.configureAnalytics = [] {};
    environment.applyDarkAppearance = [] {};
    environment.followApplicationState = false;
    environment.quit = [this] { m_quitRequested = true; };
    m_app = std::make_unique<VorlaApp>(m_windows.get(), environment);
    m_windows->libraryProperties = [app = m_app.get()] { return app->libraryWindowProperties(); };
    m_windows->onboardingProperties = [app = m_app.get()] { return app->onboardingWindowProperties(); };
    m_windows->drawOnboarding = m_drawOnboarding;
    m_app->evaluateBody();
    m_app->appDelegate()->applicationDidFinishLaunching();
    return true;
}

void Journey::stopApp()
{
    // The window goes before the stores it shows.
    if (m_windows) {
        m_windows->library.reset();
        m_windows->onboarding.reset();
    }
    m_app.reset();
    m_windows.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Journey::openedWindow()
{
    const bool opened = QTest::qWaitFor([this] { return (m_windows->library && window()) || !m_windows->failure.isEmpty(); },
                                        stepTimeoutMs);
    if (!m_windows->failure.isEmpty())
        return fail(QStringLiteral("the main window could not be built: ") + m_windows->failure);
    if (!opened)
        return fail(QStringLiteral("the app never opened its main window"));
    return waitFor(QStringLiteral("pageLoader"));
}

bool Journey::openWelcome()
{
    m_drawOnboarding = true;
    startApp();
    if (!waitUntil([this] { return floatingWindow(QLatin1String(WindowRouter::onboardingWindow)) || !m_windows->failure.isEmpty(); },
                   QStringLiteral("the welcome window")))
        return false;
    if (!m_windows->failure.isEmpty())
        return fail(QStringLiteral("the welcome window could not be built: ") + m_windows->failure);
    return settle();
}

bool Journey::signUp(const QString &name, bool firstSession)
{
    m_email = name + QLatin1Char('.') + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral("@example.com");
    startApp();
    if (!waitUntil([this] { return m_windows->onboardingOpen; }, QStringLiteral("the onboarding window")))
        return false;
    const std::optional<bool> mustConfirm = QCoro::waitFor(m_app->authManager()->signUp(m_email, password));
    if (!mustConfirm || *mustConfirm)
        return fail(QStringLiteral("sign-up failed: ") + m_app->authManager()->error());
    m_app->completeOnboarding(firstSession);
    return openedWindow();
}

// MARK: More than one person at this computer

bool Journey::signOut()
{
    // The window goes first: its pages must not react to the session ending in the middle of
    // a step that waits for it.
    stopApp();
    AuthClient *auth = backendClient().auth();
    QCoro::waitFor(auth->signOut());
    if (auth->currentUser())
        return fail(QStringLiteral("still signed in after signing out"));
    return true;
}

bool Journey::signIn(const QString &email)
{
    m_email = email;
    startApp();
    if (!waitUntil([this] { return m_windows->onboardingOpen; }, QStringLiteral("the onboarding window")))
        return false;
    QCoro::waitFor(m_app->authManager()->signIn(m_email, password));
    if (!m_app->authManager()->currentUser())
        return fail(QStringLiteral("sign-in failed: ") + m_app->authManager()->error());
    m_app->completeOnboarding(false);
    return openedWindow();
}

bool Journey::quit()
{
    m_quitRequested = false;
    if (!window())
        return fail(QStringLiteral("no main window"));
    QTest::keySequence(window(), QKeySequence(QStringLiteral("Ctrl+Q")));
    if (!QTest::qWaitFor([this] { return m_quitRequested; }, stepTimeoutMs))
        return fail(QStringLiteral("Ctrl+Q did not quit"));
    stopApp();
    return noCriticals();
}

bool Journey::restart()
{
    stopApp();
    if (!noCriticals())
        return false;
    startApp();
    return openedWindow();
}

VorlaApp *Journey::app() const
{
    return m_app.get();
}

// MARK: Steps

// The window as it was when a step failed goes next to the snapshots, to look at.
bool Journey::fail(const QString &why)
{
    m_why = why.toUtf8();
    if (QQuickWindow *shown = window()) {
        const QString file = QDir(PageSnapshot::folder()).filePath(
            QStringLiteral("journeys/failed-%1.png").arg(QString::fromLatin1(QTest::currentTestFunction())));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (shown->grabWindow().save(file))
            m_why += "\n(the window: " + file.toUtf8() + ')';
    }
    return false;
}

bool Journey::settle()
{
    // The main window, or the welcome window where the journey walks that one.
    PageSnapshot *shown = m_windows ? (m_windows->library ? m_windows->library.get() : m_windows->onboarding.get()) : nullptr;
    if (!shown)
        return fail(QStringLiteral("no main window"));
    if (!shown->settle())
        return fail(shown->failure());
    return noCriticals();
}

bool Journey::waitUntil(const std::function<bool()> &condition, const QString &what)
{
    if (!QTest::qWaitFor(condition, stepTimeoutMs))
        return fail(QStringLiteral("still waiting for ") + what);
    return !m_windows || !(m_windows->library || m_windows->onboarding) || settle();
}

bool Journey::waitFor(const QString &objectName)
{
    return waitUntil([this, objectName] { return shows(objectName); }, objectName);
}

bool Journey::waitForText(const QString &objectName, const QString &expected)
{
    const bool shown = QTest::qWaitFor([&] { return text(objectName) == expected; }, stepTimeoutMs);
    if (!shown)
        return fail(QStringLiteral("%1 reads \"%2\", not \"%3\"").arg(objectName, text(objectName), expected));
    return settle();
}

bool Journey::waitForGone(const QString &objectName)
{
    return waitUntil([this, objectName] { return !shows(objectName); }, objectName + QStringLiteral(" gone"));
}

bool Journey::scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->inherits("QQuickFlickable"))
            continue;
        QQuickItem *content = parent->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF inContent = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal top = parent->property("contentY").toReal();
        if (inContent.top() >= top && inContent.bottom() <= top + parent->height())
            continue;
        const qreal most = std::max<qreal>(0, parent->property("contentHeight").toReal() - parent->height());
        parent->setProperty("contentY", std::clamp<qreal>(inContent.top() - 16, 0, most));
    }
    return settle();
}

QPointF Journey::centre(QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

bool Journey::click(const QString &objectName, Qt::MouseButton button)
{
    QQuickItem *target = item(objectName);
    if (!target)
        return fail(QStringLiteral("nothing to click named ") + objectName);
    return clickAt(objectName, QPointF(target->width() / 2, target->height() / 2), button);
}

bool Journey::clickAt(const QString &objectName, QPointF at, Qt::MouseButton button)
{
    QQuickItem *target = item(objectName);
    if (!target || !target->isVisible())
        return fail(QStringLiteral("nothing visible to click named ") + objectName);
    if (!target->isEnabled())
        return fail(objectName + QStringLiteral(" is disabled"));
    if (!scrollIntoView(target))
        return false;
    const QPoint point = target->mapToScene(at).toPoint();
    // A click makes the window the active one, as the desktop does (the recorder's overlay
    // may have had the keyboard): from then on keys and shortcuts reach it.
    if (QGuiApplication::focusWindow() != window()) {
        window()->requestActivate();
        if (!QTest::qWaitForWindowActive(window(), stepTimeoutMs))
            return fail(QStringLiteral("the main window did not become active"));
    }
    QTest::mouseMove(window(), point);
    QTest::mouseClick(window(), button, Qt::NoModifier, point);
    return settle();
}

bool Journey::hover(const QString &objectName)
{
    QQuickItem *target = item(objectName);
    if (!target || !target->isVisible())
        return fail(QStringLiteral("nothing visible to point at named ") + objectName);
    if (!scrollIntoView(target))
        return false;
    QTest::mouseMove(window(), centre(target).toPoint());
    return settle();
}

bool Journey::type(const QString &text)
{
    if (!window())
        return fail(QStringLiteral("no main window"));
    for (const QChar c : text) {
        // Letters and digits with their keys, anything else as text alone.
        const bool plain = c.unicode() < 128 && c.isLetterOrNumber();
        const Qt::Key key = plain ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window(), key, QString(c), Qt::NoModifier);
    }
    return settle();
}

bool Journey::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!window())
        return fail(QStringLiteral("no main window"));
    QTest::keyClick(window(), key, modifiers);
    return settle();
}

bool Journey::key(const QKeySequence &sequence)
{
    if (!window())
        return fail(QStringLiteral("no main window"));
    QTest::keySequence(window(), sequence);
    return settle();
}

bool Journey::snapshot(const QString &page, const QString &state)
{
    PageSnapshot *shown = m_windows ? (m_windows->library ? m_windows->library.get() : m_windows->onboarding.get()) : nullptr;
    if (!shown)
        return fail(QStringLiteral("no main window"));
    if (!shown->write(page, state))
        return fail(shown->failure());
    return true;
}

// MARK: What the window shows

QQuickWindow *Journey::window() const
{
    return m_windows && m_windows->library ? m_windows->library->window() : nullptr;
}

namespace {

// The visible items of that name (a path of names) in `shown`, popups included.
QList<QQuickItem *> visibleItemsIn(QQuickWindow *shown, const QString &objectName)
{
    if (!shown)
        return {};
    // "tile/saveButton": the saveButton inside the item named tile.
    QList<QQuickItem *> found{shown->contentItem()};
    for (const QString &name : objectName.split(QLatin1Char('/'))) {
        QList<QQuickItem *> inside;
        for (QQuickItem *scope : std::as_const(found)) {
            for (QQuickItem *child : scope->childItems())
                collectVisible(child, name, inside);
            // A popup (a sheet, a menu) is no item: it stands for the item it shows in. The
            // window's own objects are its children, not its content item's.
            QObject *owner = scope == shown->contentItem() ? static_cast<QObject *>(shown) : scope;
            const QList<QObject *> popups = owner->findChildren<QObject *>(name);
            for (QObject *popup : popups) {
                QQuickItem *shownIn = popupItem(popup);
                if (shownIn && shownIn->isVisible() && !inside.contains(shownIn))
                    inside.append(shownIn);
            }
        }
        found = inside;
    }
    return found;
}

} // namespace

QList<QQuickItem *> Journey::items(const QString &objectName) const
{
    return visibleItemsIn(window(), objectName);
}

QQuickItem *Journey::item(const QString &objectName) const
{
    const QList<QQuickItem *> visible = items(objectName);
    if (!visible.isEmpty())
        return visible.first();
    return m_windows && m_windows->library ? m_windows->library->item(objectName) : nullptr;
}

bool Journey::shows(const QString &objectName) const
{
    return !items(objectName).isEmpty();
}

QString Journey::text(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

QRectF Journey::sceneRect(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
}

// MARK: What the service stored

QString Journey::userID() const
{
    const std::optional<AuthUser> user = m_app ? m_app->authManager()->currentUser() : std::nullopt;
    return user ? user->id : QString();
}

QJsonArray Journey::rows(const QString &pathAndQuery) const
{
    const std::optional<AuthSession> session = m_app ? m_app->authManager()->session() : std::nullopt;
    if (!session)
        return {};
    return restRows(pathAndQuery, session->accessToken);
}

bool Journey::killService()
{
    LocalServiceLauncher *launcher = serviceProcess();
    if (!launcher || !launcher->isRunning())
        return fail(QStringLiteral("no service process to kill"));
    QSignalSpy restarted(launcher, &LocalServiceLauncher::restarted);
    const QString stopped = QStringLiteral("vorla-service stopped; its log is at ") + launcher->logPath();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(stopped));
    QmlTestHelper::expectWarning(stopped);
    ::kill(pid_t(launcher->processId()), SIGKILL);
    if (!QTest::qWaitFor([&] { return !restarted.isEmpty(); }, stepTimeoutMs))
        return fail(QStringLiteral("vorla-service did not come back: ") + launcher->problem());
    return !window() || settle();
}

QStringList Journey::addOwnDesigns(const QStringList &names)
{
    QStringList ids;
    CloudSyncService *sync = m_app->cloudSync();
    for (qsizetype i = 0; i < names.size(); ++i) {
        Sample design;
        design.id = QUuid::createUuid();
        design.name = names.at(i);
        design.categoryName = QStringLiteral("Cards");
        design.createdAt = QDateTime::currentDateTimeUtc();
        design.updatedAt = design.createdAt;
        const auto stored = QCoro::waitFor(sync->uploadSample(design, TestImages::png(designPicture(int(i)))));
        if (!stored) {
            fail(QStringLiteral("could not store ") + design.name);
            return {};
        }
        ids.append(design.id.toString(QUuid::WithoutBraces).toUpper());
    }
    return ids;
}

// MARK: Recording the screen

namespace {

// The capture program as the recorder runs it, with the screen's source ("ximagesrc" and the
// place it reads) swapped for a moving test picture; all after it (the frame rate, the scaling
// to the area's size, the encoder and the movie) stays as the app asks.
QByteArray testPictureCapture(const QString &realProgram)
{
    return "#!/bin/sh\n"
           "first=1\n"
           "for argument in \"$@\"; do\n"
           "  if [ $first = 1 ]; then set --; first=0; fi\n"
           "  case \"$argument\" in\n"
           "    ximagesrc) set -- \"$@\" videotestsrc is-live=true pattern=ball ;;\n"
           "    use-damage=*|startx=*|starty=*|endx=*|endy=*|xid=*) ;;\n"
           "    *) set -- \"$@\" \"$argument\" ;;\n"
           "  esac\n"
           "done\n"
           "exec '"
        + realProgram.toUtf8() + "' \"$@\"\n";
}

// The window's view: a floating window shows one item filling it.
bool showsView(QQuickWindow *shown, const QString &name)
{
    const QList<QQuickItem *> children = shown->contentItem()->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&name](QQuickItem *child) { return child->isVisible() && child->objectName() == name; });
}

} // namespace

bool Journey::recordTestPicture()
{
    // The test computer's, not the app's: the offscreen platform cannot raise a window (the
    // recorder raises its bar) nor grab the keyboard (the area overlay takes it for Esc), and
    // no sound server answers the media framework when the recorder first lists video inputs.
    QmlTestHelper::tolerate(QStringLiteral("This plugin does not support raise()"));
    QmlTestHelper::tolerate(QStringLiteral("This plugin does not support grabbing the keyboard"));
    QmlTestHelper::tolerate(QStringLiteral("PulseAudioService: pa_context_connect() failed"));
    static QTemporaryDir bin;
    const QString real = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (real.isEmpty() || !bin.isValid())
        return false;
    QFile script(bin.filePath(QStringLiteral("gst-launch-1.0")));
    if (!script.open(QIODevice::WriteOnly) || script.write(testPictureCapture(real)) < 0)
        return false;
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    return true;
}

QQuickWindow *Journey::floatingWindow(const QString &windowName) const
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *candidate : windows) {
        auto *shown = qobject_cast<QQuickWindow *>(candidate);
        if (!shown || shown == window() || !shown->isVisible())
            continue;
        if (shown->objectName() == windowName || showsView(shown, windowName))
            return shown;
    }
    return nullptr;
}

QQuickItem *Journey::itemIn(const QString &windowName, const QString &objectName) const
{
    const QList<QQuickItem *> found = visibleItemsIn(floatingWindow(windowName), objectName);
    return found.isEmpty() ? nullptr : found.first();
}

bool Journey::waitForWindow(const QString &windowName)
{
    return waitUntil([this, windowName] { return floatingWindow(windowName) != nullptr; }, windowName);
}

bool Journey::waitForWindowGone(const QString &windowName)
{
    return waitUntil([this, windowName] { return floatingWindow(windowName) == nullptr; },
                     windowName + QStringLiteral(" gone"));
}

bool Journey::waitForIn(const QString &windowName, const QString &objectName)
{
    return waitUntil([this, windowName, objectName] { return itemIn(windowName, objectName) != nullptr; },
                     windowName + QLatin1Char('/') + objectName);
}

bool Journey::clickIn(const QString &windowName, const QString &objectName)
{
    QQuickItem *target = itemIn(windowName, objectName);
    if (!target)
        return fail(QStringLiteral("nothing visible to click named %1 in %2").arg(objectName, windowName));
    if (!target->isEnabled())
        return fail(objectName + QStringLiteral(" is disabled"));
    QQuickWindow *shown = target->window();
    const QPoint point = centre(target).toPoint();
    QTest::mouseMove(shown, point);
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, point);
    return settle();
}

bool Journey::clickLinkIn(const QString &windowName, const QString &objectName, const QString &link)
{
    QQuickItem *text = itemIn(windowName, objectName);
    if (!text)
        return fail(QStringLiteral("nothing visible named %1 in %2").arg(objectName, windowName));
    for (qreal y = 1; y < text->height(); y += 2) {
        for (qreal x = 1; x < text->width(); x += 2) {
            QString found;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, found), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (found != link)
                continue;
            const QPoint point = text->mapToScene(QPointF(x, y)).toPoint();
            QTest::mouseMove(text->window(), point);
            QTest::mouseClick(text->window(), Qt::LeftButton, Qt::NoModifier, point);
            return settle();
        }
    }
    return fail(QStringLiteral("%1 in %2 has no link to %3").arg(objectName, windowName, link));
}

namespace {

// Pressed at `from`, moved there in ten steps, let go at `to`.
void dragWithin(QWindow *shown, QPointF from, QPointF to)
{
    constexpr int steps = 10;
    QTest::mouseMove(shown, from.toPoint());
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(shown, (from + (to - from) * (qreal(i) / steps)).toPoint());
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

} // namespace

bool Journey::dragIn(const QString &windowName, QPointF from, QPointF to)
{
    QQuickWindow *shown = floatingWindow(windowName);
    if (!shown)
        return fail(QStringLiteral("no window ") + windowName);
    dragWithin(shown, from, to);
    return settle();
}

bool Journey::drag(const QString &objectName, QPointF by)
{
    QQuickItem *target = item(objectName);
    if (!target || !target->isVisible())
        return fail(QStringLiteral("nothing visible to drag named ") + objectName);
    if (!scrollIntoView(target))
        return false;
    const QPointF from = centre(target);
    dragWithin(window(), from, from + by);
    return settle();
}
