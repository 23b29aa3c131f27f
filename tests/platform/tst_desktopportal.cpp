// The desktop portal's request protocol, screenshot, screen cast and global shortcuts against
// a fake portal on a private session bus.
#include "DesktopPortal.h"
#include "PortalGlobalShortcuts.h"
#include "PortalScreenCast.h"
#include "PortalScreenshot.h"
#include "PortalTestBus.h"
#include "ScreenCastScript.h"
#include "AwaitTask.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace PortalTest;
using Answer = FakeDesktopPortal::Answer;

Q_DECLARE_METATYPE(PortalStatus)

namespace {

const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");

} // namespace

class TestDesktopPortal : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_bus;

    // A screen cast whose chooser stays open: started, with Start asked and unanswered.
    static std::shared_ptr<Outcome<PortalScreenCast::Started>> startUntilTheChooser(Bus &bus, PortalScreenCast &cast)
    {
        scriptScreenCast(bus.portal());
        bus.portal().script(QStringLiteral("Start"), Answer::never());
        auto outcome = started(cast.start({}));
        if (!QTest::qWaitFor([&bus] { return bus.portal().callNames().size() == 3; }))
            return nullptr;
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateSessionBus::daemonInstalled())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.start());
        registerScreenCastTypes();
        PortalShortcut::registerType();
    }

    void answersFollowTheResponseCode_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<PortalStatus>("status");
        QTest::addColumn<QVariantMap>("results");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("logged"); // what the log says of the answer
        const QVariantMap uri{{QStringLiteral("uri"), QStringLiteral("file:///tmp/shot.png")}};
        const QString answered = QStringLiteral("The portal answered org.freedesktop.portal.Screenshot.Screenshot with ");
        QTest::newRow("0: success") << Answer::success(uri) << PortalStatus::success << uri << "" << "";
        QTest::newRow("1: cancelled") << Answer::cancelled() << PortalStatus::cancelled << QVariantMap() << ""
                                      << answered + "1 (cancelled), results QMap()";
        QTest::newRow("2: failed") << Answer::failed() << PortalStatus::failed << QVariantMap() << ""
                                   << answered + "2 (failed), results QMap()";
        QTest::newRow("3: failed") << Answer{Answer::respond, 3, uri, {}, {}} << PortalStatus::failed << QVariantMap()
                                   << ""
                                   << answered + "3 (failed), results QMap((uri, QVariant(QString, file:///tmp/shot.png)))";
        const QString denied = QStringLiteral("org.freedesktop.portal.Error.NotAllowed");
        QTest::newRow("call refused") << Answer::refusal(denied) << PortalStatus::failed << QVariantMap() << denied
                                      << "The portal refused org.freedesktop.portal.Screenshot.Screenshot: "
                                         "org.freedesktop.portal.Error.NotAllowed Refused by the fake portal";
        const QString unknown = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        QTest::newRow("no such method") << Answer::refusal(unknown) << PortalStatus::unavailable << QVariantMap()
                                        << unknown
                                        << "The portal refused org.freedesktop.portal.Screenshot.Screenshot: "
                                           "org.freedesktop.DBus.Error.UnknownMethod Refused by the fake portal";
    }
    // A request carries a fresh handle token, is answered through the Response signal on the
    // request path that token names, and ends with the code's status.
    void answersFollowTheResponseCode()
    {
        QFETCH(Answer, answer);
        QFETCH(PortalStatus, status);
        QFETCH(QVariantMap, results);
        QFETCH(QString, errorName);
        QFETCH(QString, logged);
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("Screenshot"), answer);
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qUtf8Printable(logged));

        const PortalResponse response = await(bus.desktop().request(
            screenshotInterface, QStringLiteral("Screenshot"), {QString()},
            {{QStringLiteral("interactive"), false}}, std::chrono::seconds(5)));

        QCOMPARE(response.status, status);
        QCOMPARE(response.results, results);
        QCOMPARE(response.errorName, errorName);
        QCOMPARE(bus.portal().callNames(), QStringList{"Screenshot.Screenshot"});
        const FakeDesktopPortal::Call &call = bus.portal().calls().first();
        QCOMPARE(call.path, QStringLiteral("/org/freedesktop/portal/desktop"));
        QCOMPARE(call.arguments.first().toString(), QString());
        const QString token = call.options().value("handle_token").toString();
        QVERIFY(token.startsWith(QStringLiteral("vorla_")));
        QCOMPARE(call.options().value("interactive"), QVariant(false));
        QString sender = bus.app.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        QCOMPARE(DesktopPortal::handlePath(bus.app, QStringLiteral("request"), token),
                 QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token);
    }

    void eachRequestHasItsOwnToken()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("Screenshot"), Answer::cancelled());
        for (int i = 0; i < 2; ++i)
            await(bus.desktop().request(screenshotInterface, QStringLiteral("Screenshot"), {QString()}, {},
                                        std::chrono::seconds(5)));
        QCOMPARE(bus.portal().calls().size(), 2);
        QVERIFY(bus.portal().calls()[0].options().value("handle_token")
                != bus.portal().calls()[1].options().value("handle_token"));
    }

    // An unanswered request ends at its time-out, not before, and is closed at the portal.
    void unansweredRequestTimesOutAndIsClosed()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("Screenshot"), Answer::never());
        const auto outcome = started(bus.desktop().request(screenshotInterface, QStringLiteral("Screenshot"),
                                                           {QString()}, {}, std::chrono::seconds(30)));
        QTRY_COMPARE(bus.clock.pendingSleeps(), 1);
        bus.clock.advance(29'999);
        ManualClock::flush();
        QVERIFY(!outcome->value);
        bus.clock.advance(1);
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::timedOut);
        QTRY_COMPARE(bus.portal().callNames(), QStringList({"Screenshot.Screenshot", "Request.Close"}));
        const QString token = bus.portal().calls().first().options().value("handle_token").toString();
        QCOMPARE(bus.portal().calls().last().path, DesktopPortal::handlePath(bus.app, QStringLiteral("request"), token));
    }

    // A late answer after the time-out changes nothing; an answer in time stops the timer.
    void answerInTimeStopsTheTimer()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("Screenshot"), Answer::success());
        const PortalResponse response = await(bus.desktop().request(
            screenshotInterface, QStringLiteral("Screenshot"), {QString()}, {}, std::chrono::seconds(30)));
        QCOMPARE(response.status, PortalStatus::success);
        ManualClock::flush();
        QCOMPARE(bus.clock.pendingSleeps(), 0);
    }

    void withoutAPortalNothingIsAvailable()
    {
        Bus bus(m_bus.address()); // no fake portal registered
        const PortalResponse response = await(bus.desktop().request(
            screenshotInterface, QStringLiteral("Screenshot"), {QString()}, {}, std::chrono::seconds(5)));
        QCOMPARE(response.status, PortalStatus::unavailable);
        QCOMPARE(response.errorName, QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
    }

    // A Response signal from anyone but the portal is not its answer.
    void responseFromAnotherSenderIsIgnored()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("Screenshot"), Answer::never());
        const auto outcome = started(bus.desktop().request(screenshotInterface, QStringLiteral("Screenshot"),
                                                           {QString()}, {}, std::chrono::seconds(30)));
        QTRY_COMPARE(bus.portal().calls().size(), 1);
        const QString token = bus.portal().calls().first().options().value("handle_token").toString();
        const QString path = DesktopPortal::handlePath(bus.app, QStringLiteral("request"), token);
        QDBusConnection stranger = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("stranger"));
        QDBusMessage forged = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        forged.setArguments({0u, QVariantMap{{QStringLiteral("uri"), QStringLiteral("file:///etc/passwd")}}});
        QVERIFY(stranger.send(forged));
        QVERIFY(roundTrip(stranger, bus.app));
        QVERIFY(!outcome->value);
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
        bus.portal().respond(bus.portal().calls().first(), 1);
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::cancelled);
    }

    // MARK: Screenshot

    void screenshotIsReadIntoMemoryAndItsFileRemoved()
    {
        Bus bus(m_bus.address());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Screenshot.png"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(0x12, 0x34, 0x56));
        picture.setPixel(3, 2, qRgb(0xff, 0, 0));
        QVERIFY(picture.save(file));
        bus.portal().script(QStringLiteral("Screenshot"),
                            Answer::success({{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}}));

        const PortalScreenshot::Result result = await(PortalScreenshot::take(bus.desktop()));

        QCOMPARE(result.status, PortalStatus::success);
        QCOMPARE(result.image.convertToFormat(QImage::Format_RGB32), picture);
        QVERIFY(!QFile::exists(file));
        const FakeDesktopPortal::Call &call = bus.portal().calls().first();
        QCOMPARE(call.interface, screenshotInterface);
        QCOMPARE(call.options().value("interactive"), QVariant(false));
    }

    void screenshotThatDoesNotReadKeepsTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("remote");
        QTest::newRow("not a picture") << "notes.txt" << QByteArray("keep me") << false;
        QTest::newRow("a remote address") << "" << QByteArray() << true;
    }
    void screenshotThatDoesNotReadKeepsTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, remote);
        Bus bus(m_bus.address());
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        if (!remote) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const QString uri = remote ? QStringLiteral("https://example.com/shot.png") : QUrl::fromLocalFile(file).toString();
        bus.portal().script(QStringLiteral("Screenshot"), Answer::success({{QStringLiteral("uri"), uri}}));

        const PortalScreenshot::Result result = await(PortalScreenshot::take(bus.desktop()));

        QCOMPARE(result.status, PortalStatus::failed);
        QVERIFY(result.image.isNull());
        if (!remote)
            QVERIFY(QFile::exists(file));
    }

    // MARK: Screen cast

    void screenCastStartsThroughEveryStep()
    {
        Bus bus(m_bus.address());
        scriptScreenCast(bus.portal());
        PortalScreenCast cast(bus.desktop());

        const PortalScreenCast::Started started =
            await(cast.start({PortalScreenCast::monitor | PortalScreenCast::window, PortalScreenCast::CursorMode::embedded}));

        QCOMPARE(started.status, PortalStatus::success);
        QCOMPARE(bus.portal().callNames(), QStringList({"ScreenCast.CreateSession", "ScreenCast.SelectSources",
                                                        "ScreenCast.Start", "ScreenCast.OpenPipeWireRemote"}));
        const QString session = bus.portal().lastSession();
        QVERIFY(session.startsWith(QStringLiteral("/org/freedesktop/portal/desktop/session/")));
        QCOMPARE(cast.sessionHandle(), session);
        QVERIFY(cast.isOpen());
        const QList<FakeDesktopPortal::Call> &calls = bus.portal().calls();
        QVERIFY(calls[0].options().value("session_handle_token").toString().startsWith(QStringLiteral("vorla_")));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(calls[i].arguments.first().value<QDBusObjectPath>().path(), session);
        QCOMPARE(calls[1].options().value("types").toUInt(), 3u);
        QCOMPARE(calls[1].options().value("multiple").toBool(), false);
        QCOMPARE(calls[1].options().value("cursor_mode").toUInt(), 2u);
        QCOMPARE(calls[2].arguments.value(1).toString(), QString()); // no parent window

        QCOMPARE(started.streams.size(), 1);
        QCOMPARE(started.streams.first().nodeId, 47u);
        QCOMPARE(started.streams.first().position(), std::optional<QPoint>(QPoint(1920, 0)));
        QCOMPARE(started.streams.first().size(), std::optional<QSize>(QSize(2560, 1440)));
        QCOMPARE(started.streams.first().sourceType(), 1u);
        QVERIFY(started.remote.isValid());
        QCOMPARE(PortalScreenCast::pipelineSource(12, 47), QStringLiteral("pipewiresrc fd=12 path=47"));

        // Ending the recording closes the session once.
        cast.close();
        cast.close();
        QTRY_COMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
        QCOMPARE(bus.portal().calls().last().path, session);
        QCOMPARE(bus.portal().callNames().count(QStringLiteral("Session.Close")), 1);
        QVERIFY(!cast.isOpen());
    }

    void screenCastThatStopsClosesItsSession_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<PortalStatus>("status");
        QTest::addColumn<bool>("sessionClosed");
        QTest::addColumn<bool>("refused"); // by the user or the desktop's rules, not a failure of the desktop
        QTest::newRow("no screen cast") << "CreateSession" << Answer::refusal("org.freedesktop.DBus.Error.UnknownMethod")
                                        << PortalStatus::unavailable << false << false;
        QTest::newRow("session refused") << "CreateSession" << Answer::failed() << PortalStatus::failed << false
                                         << false;
        QTest::newRow("session not allowed")
            << "CreateSession" << Answer::refusal("org.freedesktop.portal.Error.NotAllowed") << PortalStatus::failed
            << false << true;
        QTest::newRow("sources refused") << "SelectSources" << Answer::failed() << PortalStatus::failed << true << false;
        QTest::newRow("sources access denied")
            << "SelectSources" << Answer::refusal("org.freedesktop.DBus.Error.AccessDenied") << PortalStatus::failed
            << true << true;
        QTest::newRow("chooser cancelled") << "Start" << Answer::cancelled() << PortalStatus::cancelled << true << true;
        QTest::newRow("chooser failed") << "Start" << Answer::failed() << PortalStatus::failed << true << false;
        QTest::newRow("no stream") << "Start" << Answer::success() << PortalStatus::failed << true << false;
        QTest::newRow("no remote") << "OpenPipeWireRemote" << Answer::refusal("org.freedesktop.portal.Error.Failed")
                                   << PortalStatus::failed << true << false;
    }
    void screenCastThatStopsClosesItsSession()
    {
        QFETCH(QString, step);
        QFETCH(Answer, answer);
        QFETCH(PortalStatus, status);
        QFETCH(bool, sessionClosed);
        QFETCH(bool, refused);
        Bus bus(m_bus.address());
        scriptScreenCast(bus.portal());
        bus.portal().script(step, answer);
        PortalScreenCast cast(bus.desktop());

        const PortalScreenCast::Started started = await(cast.start({}));

        QCOMPARE(started.status, status);
        QCOMPARE(started.failedStep, step);
        QCOMPARE(started.errorName, answer.errorName);
        QCOMPARE(started.wasRefused(), refused);
        QVERIFY(!cast.isOpen());
        QTRY_COMPARE(bus.portal().callNames().last(),
                     sessionClosed ? QStringLiteral("Session.Close") : QStringLiteral("ScreenCast.") + step);
        if (sessionClosed)
            QCOMPARE(bus.portal().calls().last().path, bus.portal().lastSession());
    }

    void chooserLeftOpenTimesOut()
    {
        Bus bus(m_bus.address());
        PortalScreenCast cast(bus.desktop());
        const auto outcome = startUntilTheChooser(bus, cast);
        QVERIFY(outcome);
        QTRY_COMPARE(bus.clock.pendingSleeps(), 1);
        bus.clock.advance(PortalScreenCast::chooserTimeout.count());
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::timedOut);
        QTRY_COMPARE(bus.portal().callNames().mid(3), QStringList({"Request.Close", "Session.Close"}));
    }

    void desktopEndingTheCastIsAnnounced()
    {
        Bus bus(m_bus.address());
        scriptScreenCast(bus.portal());
        PortalScreenCast cast(bus.desktop());
        QSignalSpy closed(&cast, &PortalScreenCast::closed);
        QVERIFY(await(cast.start({})).succeeded());
        bus.portal().emitSignal(bus.portal().lastSession(), QStringLiteral("org.freedesktop.portal.Session"),
                                QStringLiteral("Closed"), {QVariantMap()});
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!cast.isOpen());
        cast.close(); // nothing left to close
        QVERIFY(roundTrip(bus.app, bus.side));
        QCOMPARE(bus.portal().callNames().count(QStringLiteral("Session.Close")), 0);
    }

    // xdg-desktop-portal-wlr closes the session of a cast it cannot start, then answers Start
    // with 2: the start failed at the desktop, nobody cancelled it.
    void desktopClosingTheSessionBeforeItsAnswerFailsTheStart()
    {
        Bus bus(m_bus.address());
        PortalScreenCast cast(bus.desktop());
        QSignalSpy closed(&cast, &PortalScreenCast::closed);
        const auto outcome = startUntilTheChooser(bus, cast);
        QVERIFY(outcome);
        bus.portal().emitSignal(bus.portal().lastSession(), QStringLiteral("org.freedesktop.portal.Session"),
                                QStringLiteral("Closed"), {QVariantMap()});
        QTRY_COMPARE(closed.size(), 1);
        bus.portal().respond(bus.portal().calls()[2], 2);
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::failed);
        QCOMPARE(outcome->value->failedStep, QStringLiteral("Start"));
        QVERIFY(!outcome->value->wasRefused());
        QVERIFY(!cast.isOpen());
        QVERIFY(roundTrip(bus.app, bus.side));
        QCOMPARE(bus.portal().callNames().count(QStringLiteral("Session.Close")), 0); // the desktop closed it
    }

    void closingDuringTheChooserCancelsTheStart()
    {
        Bus bus(m_bus.address());
        PortalScreenCast cast(bus.desktop());
        const auto outcome = startUntilTheChooser(bus, cast);
        QVERIFY(outcome);
        cast.close();
        QTRY_COMPARE(bus.portal().callNames().size(), 4);
        QCOMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
        // The portal's late answer ends the start as cancelled.
        bus.portal().respond(bus.portal().calls()[2], 0, oneMonitor());
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::cancelled);
        QVERIFY(roundTrip(bus.app, bus.side));
        QCOMPARE(bus.portal().callNames().count(QStringLiteral("Session.Close")), 2);
    }

    // Closed while CreateSession waits: the session the portal then hands over is closed at
    // once, and the start ends there as cancelled.
    void closingDuringCreateSessionCancelsTheStart()
    {
        Bus bus(m_bus.address());
        scriptScreenCast(bus.portal());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::never());
        PortalScreenCast cast(bus.desktop());
        const auto outcome = started(cast.start({}));
        QTRY_COMPARE(bus.portal().callNames(), QStringList{"ScreenCast.CreateSession"});
        cast.close();
        const QString session = DesktopPortal::handlePath(
            bus.app, QStringLiteral("session"), bus.portal().calls().first().options().value("session_handle_token").toString());
        bus.portal().respond(bus.portal().calls().first(), 0, {{QStringLiteral("session_handle"), session}});
        QTRY_VERIFY(outcome->value);
        QCOMPARE(outcome->value->status, PortalStatus::cancelled);
        QCOMPARE(outcome->value->failedStep, QStringLiteral("CreateSession"));
        QVERIFY(!cast.isOpen());
        QTRY_COMPARE(bus.portal().callNames(), QStringList({"ScreenCast.CreateSession", "Session.Close"}));
        QCOMPARE(bus.portal().calls().last().path, session);
    }

    // MARK: Global shortcuts

    void triggerText_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("Super+Shift+T") << (Qt::META | Qt::SHIFT | Qt::Key_T) << "LOGO+SHIFT+t";
        QTest::newRow("Super+Ctrl+T") << (Qt::META | Qt::CTRL | Qt::Key_T) << "LOGO+CTRL+t";
        QTest::newRow("Super+Alt+S") << (Qt::META | Qt::ALT | Qt::Key_S) << "LOGO+ALT+s";
        QTest::newRow("Ctrl+7") << (Qt::CTRL | Qt::Key_7) << "CTRL+7";
        QTest::newRow("a key without a name") << (Qt::META | Qt::Key_F13) << "";
    }
    void triggerText()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(QString, text);
        QCOMPARE(PortalGlobalShortcuts::triggerText(keys), text);
    }

    void bindsTheShortcutAndReportsItsPresses()
    {
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        const PortalShortcut bound{QStringLiteral("capture"),
                                   {{QStringLiteral("description"), QStringLiteral("Capture a screenshot")},
                                    {QStringLiteral("trigger_description"), QStringLiteral("Super+Shift+T")}}};
        bus.portal().script(QStringLiteral("BindShortcuts"),
                            Answer::success({{QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>{bound})}}));
        PortalGlobalShortcuts shortcuts(bus.desktop());
        QSignalSpy activated(&shortcuts, &PortalGlobalShortcuts::activated);

        const PortalGlobalShortcuts::Binding binding = await(
            shortcuts.bind(QStringLiteral("capture"), QStringLiteral("Capture a screenshot"), QStringLiteral("LOGO+SHIFT+t")));

        QCOMPARE(binding.status, PortalStatus::success);
        QCOMPARE(binding.triggerDescription, QStringLiteral("Super+Shift+T"));
        QCOMPARE(bus.portal().callNames(), QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}));
        const FakeDesktopPortal::Call &bind = bus.portal().calls().last();
        const QString session = bus.portal().lastSession();
        QCOMPARE(bind.arguments.value(0).value<QDBusObjectPath>().path(), session);
        const auto asked = qdbus_cast<QList<PortalShortcut>>(bind.arguments.value(1).value<QDBusArgument>());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().id, QStringLiteral("capture"));
        QCOMPARE(asked.first().properties,
                 QVariantMap({{QStringLiteral("description"), QStringLiteral("Capture a screenshot")},
                              {QStringLiteral("preferred_trigger"), QStringLiteral("LOGO+SHIFT+t")}}));
        QCOMPARE(bind.arguments.value(2).toString(), QString());

        const QString portalInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
        const QString root = QStringLiteral("/org/freedesktop/portal/desktop");
        bus.portal().emitSignal(root, portalInterface, QStringLiteral("Activated"),
                                {QVariant::fromValue(QDBusObjectPath(root + QStringLiteral("/session/other/x"))),
                                 QStringLiteral("capture"), qulonglong(1), QVariantMap()});
        bus.portal().emitSignal(root, portalInterface, QStringLiteral("Activated"),
                                {QVariant::fromValue(QDBusObjectPath(session)), QStringLiteral("capture"),
                                 qulonglong(2), QVariantMap()});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("capture"));

        shortcuts.close();
        QTRY_COMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
        QCOMPARE(bus.portal().calls().last().path, session);
    }

    // KDE Plasma takes a new shortcut without keys until the user assigns them in its settings:
    // the session stays open, and ShortcutsChanged tells when keys come and go.
    void bindingWithoutKeysWaitsForThem_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::newRow("no shortcuts") << QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>{})}};
        QTest::newRow("no results") << QVariantMap();
        QTest::newRow("another id")
            << QVariantMap{{QStringLiteral("shortcuts"),
                            QVariant::fromValue(QList<PortalShortcut>{{QStringLiteral("other"), {}}})}};
    }
    void bindingWithoutKeysWaitsForThem()
    {
        QFETCH(QVariantMap, answer);
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(QStringLiteral("BindShortcuts"), Answer::success(answer));
        PortalGlobalShortcuts shortcuts(bus.desktop());
        QSignalSpy keys(&shortcuts, &PortalGlobalShortcuts::keysChanged);
        QSignalSpy activated(&shortcuts, &PortalGlobalShortcuts::activated);

        const PortalGlobalShortcuts::Binding binding =
            await(shortcuts.bind(QStringLiteral("capture"), QStringLiteral("Capture"), QStringLiteral("LOGO+SHIFT+t")));

        QCOMPARE(binding.status, PortalStatus::success);
        QVERIFY(!binding.hasKeys);
        QCOMPARE(binding.triggerDescription, QString());
        QVERIFY(shortcuts.isOpen());
        QVERIFY(roundTrip(bus.app, bus.side));
        QCOMPARE(bus.portal().callNames(), QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}));

        const QString session = bus.portal().lastSession();
        const QString portalInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
        const QString root = QStringLiteral("/org/freedesktop/portal/desktop");
        const auto changed = [&](const QString &path, const QList<PortalShortcut> &list) {
            bus.portal().emitSignal(root, portalInterface, QStringLiteral("ShortcutsChanged"),
                                    {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(list)});
        };
        const PortalShortcut assigned{QStringLiteral("capture"),
                                      {{QStringLiteral("description"), QStringLiteral("Capture")},
                                       {QStringLiteral("trigger_description"), QStringLiteral("Meta+Shift+T")}}};
        changed(root + QStringLiteral("/session/other/x"), {assigned}); // another application's session
        changed(session, {assigned});
        QTRY_COMPARE(keys.size(), 1);
        QCOMPARE(keys.first(), (QVariantList{QStringLiteral("capture"), true, QStringLiteral("Meta+Shift+T")}));
        bus.portal().emitSignal(root, portalInterface, QStringLiteral("Activated"),
                                {QVariant::fromValue(QDBusObjectPath(session)), QStringLiteral("capture"),
                                 qulonglong(3), QVariantMap()});
        QTRY_COMPARE(activated.size(), 1);

        changed(session, {});
        QTRY_COMPARE(keys.size(), 2);
        QCOMPARE(keys.last(), (QVariantList{QStringLiteral("capture"), false, QString()}));
        QVERIFY(shortcuts.isOpen());
        shortcuts.close();
        QTRY_COMPARE(bus.portal().callNames().last(), QStringLiteral("Session.Close"));
    }

    void bindingThatFailsLeavesNoSession_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<PortalStatus>("status");
        QTest::addColumn<bool>("sessionClosed");
        QTest::newRow("no global shortcuts") << "CreateSession"
                                             << Answer::refusal("org.freedesktop.DBus.Error.UnknownMethod")
                                             << PortalStatus::unavailable << false;
        QTest::newRow("declined") << "BindShortcuts" << Answer::cancelled() << PortalStatus::cancelled << true;
        QTest::newRow("failed") << "BindShortcuts" << Answer::failed() << PortalStatus::failed << true;
    }
    void bindingThatFailsLeavesNoSession()
    {
        QFETCH(QString, step);
        QFETCH(Answer, answer);
        QFETCH(PortalStatus, status);
        QFETCH(bool, sessionClosed);
        Bus bus(m_bus.address());
        bus.portal().script(QStringLiteral("CreateSession"), Answer::success());
        bus.portal().script(step, answer);
        PortalGlobalShortcuts shortcuts(bus.desktop());

        const PortalGlobalShortcuts::Binding binding =
            await(shortcuts.bind(QStringLiteral("capture"), QStringLiteral("Capture"), QStringLiteral("LOGO+SHIFT+t")));

        QCOMPARE(binding.status, status);
        QVERIFY(!shortcuts.isOpen());
        QTRY_COMPARE(bus.portal().callNames().last(), sessionClosed ? QStringLiteral("Session.Close")
                                                                    : QStringLiteral("GlobalShortcuts.") + step);
    }
};

QTEST_GUILESS_MAIN(TestDesktopPortal)
#include "tst_desktopportal.moc"
