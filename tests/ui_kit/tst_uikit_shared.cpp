#include "AlertPresenter.h"
#include "ApplicationFont.h"
#include "KitWindow.h"
#include "ManualClock.h"
#include "MotionPreference.h"
#include "PageSnapshot.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"
#include "ShellDateFormat.h"
#include "ShortcutText.h"
#include "UrlOpener.h"
#include "WindowButtonLayout.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using KitWindow::click;

using Answer = std::shared_ptr<std::optional<int>>;

// Asks and keeps the answer once it arrives.
QCoro::Task<> askInto(AlertPresenter *presenter, AlertPresenter::Alert alert, CancelToken token, Answer answer)
{
    const int index = co_await presenter->ask(std::move(alert), token);
    *answer = index;
}

Answer ask(AlertPresenter &presenter, const QString &title, QList<AlertPresenter::Button> buttons,
           CancelToken token = {})
{
    auto answer = std::make_shared<std::optional<int>>();
    askInto(&presenter, {title, QStringLiteral("Message"), std::move(buttons)}, token, answer);
    return answer;
}

const QList<AlertPresenter::Button> deleteButtons{{QStringLiteral("Cancel"), AlertPresenter::Cancel},
                                                  {QStringLiteral("Delete"), AlertPresenter::Destructive}};

QByteArray chromeWindow()
{
    return "import QtQuick\nimport Vorla.UiKit\nWindow { width: 420; height: 120; color: \"#181818\"\n"
           "  TrafficLightPositioner { anchors.fill: parent; resizable: false }\n}\n";
}

} // namespace

// The shared pieces of the kit the pages build on: alerts, the share menu, the toast, shortcut
// labels, date texts and the window chrome.
class TestUiKitShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        WindowButtonLayout::shared()->setSides(WindowButtonLayout::standard());
    }

    // One alert at a time, in the order asked; each answer reaches its own asker.
    void alertAnswersRoundTrip()
    {
        AlertPresenter presenter;
        const Answer first = ask(presenter, QStringLiteral("Delete design?"), deleteButtons);
        const Answer second = ask(presenter, QStringLiteral("Second"), {});
        QVERIFY(presenter.isPresenting());
        QCOMPARE(presenter.title(), QStringLiteral("Delete design?"));
        QCOMPARE(presenter.buttonsForView().size(), 2);
        QCOMPARE(presenter.buttonsForView().at(1).toMap().value("role").toInt(), int(AlertPresenter::Destructive));

        presenter.answer(1);
        QTRY_VERIFY(first->has_value());
        QCOMPARE(**first, 1);
        QCOMPARE(presenter.title(), QStringLiteral("Second"));
        // An alert without buttons has "OK".
        QCOMPARE(presenter.buttonsForView().constFirst().toMap().value("title").toString(), QStringLiteral("OK"));
        presenter.answer(0);
        QTRY_VERIFY(second->has_value());
        QCOMPARE(**second, 0);
        QVERIFY(!presenter.isPresenting());
    }

    // Dismissing chooses the Cancel button, or -1 without one; a withdrawn alert and a presenter
    // that goes away answer -1, and the next alert shows.
    void alertsEndWithoutAChoice()
    {
        auto presenter = std::make_unique<AlertPresenter>();
        const Answer cancelled = ask(*presenter, QStringLiteral("A"), deleteButtons);
        presenter->dismiss();
        QTRY_VERIFY(cancelled->has_value());
        QCOMPARE(**cancelled, 0);

        const CancelToken token = CancelToken::create();
        const Answer withdrawn = ask(*presenter, QStringLiteral("B"), {}, token);
        const Answer orphaned = ask(*presenter, QStringLiteral("C"), {});
        const Answer dismissed = ask(*presenter, QStringLiteral("D"), {{QStringLiteral("Retry"), AlertPresenter::Default}});
        token.cancel();
        QTRY_VERIFY(withdrawn->has_value());
        QCOMPARE(**withdrawn, -1);
        QCOMPARE(presenter->title(), QStringLiteral("C"));
        presenter->answer(7); // no such button
        QTRY_VERIFY(orphaned->has_value());
        QCOMPARE(**orphaned, -1);
        presenter.reset();
        QTRY_VERIFY(dismissed->has_value());
        QCOMPARE(**dismissed, -1);
    }

    void confirmAndInform()
    {
        AlertPresenter presenter;
        auto confirmed = std::make_shared<std::optional<bool>>();
        [](AlertPresenter *p, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            const QString title = QStringLiteral("Delete collection?");
            const QString message = QStringLiteral("This cannot be undone.");
            const QString confirm = QStringLiteral("Delete");
            const bool result = co_await p->confirm(title, message, confirm, true);
            *out = result;
        }(&presenter, confirmed);
        const QVariantList buttons = presenter.buttonsForView();
        QCOMPARE(buttons.at(0).toMap().value("title").toString(), QStringLiteral("Cancel"));
        QCOMPARE(buttons.at(1).toMap().value("role").toInt(), int(AlertPresenter::Destructive));
        presenter.answer(1);
        QTRY_VERIFY(confirmed->has_value());
        QVERIFY(**confirmed);
    }

    // The alert on screen: its buttons answer, Escape dismisses, and the next alert follows.
    void alertShowsInItsDialog()
    {
        AlertPresenter presenter;
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import Vorla.UiKit\nShellAlert {}\n", {{"presenter", QVariant::fromValue(&presenter)}},
                                   QSize(600, 400)),
                 qPrintable(snapshot.failure()));
        const Answer deletion = ask(presenter, QStringLiteral("Delete “Checkout”?"), deleteButtons);
        const Answer second = ask(presenter, QStringLiteral("Saved"), {});
        QTRY_VERIFY(snapshot.root()->property("opened").toBool());
        QVERIFY2(snapshot.write(QStringLiteral("ShellAlert"), QStringLiteral("destructive")), qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item(QStringLiteral("alertButton1")));
        QTRY_VERIFY(deletion->has_value());
        QCOMPARE(**deletion, 1);
        QTRY_VERIFY(snapshot.root()->property("opened").toBool());
        QCOMPARE(snapshot.root()->property("title").toString(), QStringLiteral("Saved"));

        QTest::keyClick(snapshot.window(), Qt::Key_Escape);
        QTRY_VERIFY(second->has_value());
        QCOMPARE(**second, -1);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    // Return (or Enter) presses the alert's default button; an alert whose only way on is
    // destructive waits for a click.
    void alertReturnPressesTheDefaultButton_data()
    {
        QTest::addColumn<QList<AlertPresenter::Button>>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        const QList<AlertPresenter::Button> retry{{QStringLiteral("Cancel"), AlertPresenter::Cancel},
                                                  {QStringLiteral("Retry"), AlertPresenter::Default}};
        QTest::newRow("return, default last") << retry << int(Qt::Key_Return) << 1;
        QTest::newRow("enter, default last") << retry << int(Qt::Key_Enter) << 1;
        QTest::newRow("OK alone") << QList<AlertPresenter::Button>{} << int(Qt::Key_Return) << 0;
        QTest::newRow("destructive") << deleteButtons << int(Qt::Key_Return) << -2;
    }

    void alertReturnPressesTheDefaultButton()
    {
        QFETCH(QList<AlertPresenter::Button>, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        AlertPresenter presenter;
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import Vorla.UiKit\nShellAlert {}\n", {{"presenter", QVariant::fromValue(&presenter)}},
                                   QSize(600, 400)),
                 qPrintable(snapshot.failure()));
        const Answer asked = ask(presenter, QStringLiteral("Couldn’t save"), buttons);
        QTRY_VERIFY(snapshot.root()->property("opened").toBool());
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        QTest::keyClick(snapshot.window(), Qt::Key(key));
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
        if (answer == -2) {
            QVERIFY(!asked->has_value());
            QVERIFY(snapshot.root()->property("opened").toBool());
            return;
        }
        QTRY_VERIFY(asked->has_value());
        QCOMPARE(**asked, answer);
        QTRY_VERIFY(!snapshot.root()->property("visible").toBool());
    }

    void shareMenuActsThroughTheDesktop_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QList<QUrl>>("opened");
        const QString link = QStringLiteral("https://vorla.example/ana/p/checkout");
        QTest::newRow("copy link") << "copyLinkItem" << QStringList{link} << QList<QUrl>{};
        QTest::newRow("open in browser") << "openInBrowserItem" << QStringList{} << QList<QUrl>{QUrl(link)};
        QTest::newRow("email") << "emailItem" << QStringList{}
                               << QList<QUrl>{QUrl::fromEncoded("mailto:?subject=My%20Vorla%20profile&body=See%20what%20I%20collect%3A"
                                                                "%0D%0A%0D%0Ahttps%3A%2F%2Fvorla.example%2Fana%2Fp%2Fcheckout")};
    }

    void shareMenuActsThroughTheDesktop()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, copied);
        QFETCH(QList<QUrl>, opened);
        RecordingPasteboard pasteboard;
        RecordingUrlOpener opener;
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.UiKit\nItem {\n"
                                   "  property alias menu: menu\n  property int copies: 0\n"
                                   "  ShellShareMenu { id: menu; x: 20; y: 20; url: \"https://vorla.example/ana/p/checkout\";"
                                   " subject: \"My Vorla profile\"; message: \"See what I collect:\"; onLinkCopied: parent.copies++ }\n"
                                   "  Component.onCompleted: menu.open()\n}\n",
                                   {}, QSize(300, 160)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("ShellShareMenu"), QStringLiteral("open")), qPrintable(snapshot.failure()));

        auto *menu = snapshot.root()->property("menu").value<QObject *>();
        QVERIFY(snapshot.item(item));
        click(snapshot.window(), snapshot.item(item));
        QCOMPARE(pasteboard.texts(), copied);
        QCOMPARE(opener.opened(), opened);
        QCOMPARE(snapshot.root()->property("copies").toInt(), copied.size());
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // A link no web browser could open: the window's banner shows the message, the link and
    // "Copy link" at the top, once, until its close button dismisses it.
    void unopenedLinkBannerShowsTheLinkUntilClosed()
    {
        RecordingUrlOpener opener;
        opener.setResult(false);
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.UiKit\nItem { id: page\n"
                                   "  UnopenedLinkNotice { id: notice; window: page.Window.window }\n"
                                   "  ShellUnopenedLinkBanner { notice: notice }\n}\n",
                                   {}, QSize(640, 240)),
                 qPrintable(snapshot.failure()));
        QQuickItem *banner = snapshot.item(QStringLiteral("unopenedLinkBanner"));
        QVERIFY(banner);
        QVERIFY(!banner->isVisible());

        UrlOpener::shared()->open(QUrl(QStringLiteral("http://127.0.0.1:8123/terms")));
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(snapshot.item(QStringLiteral("unopenedLinkMessage"))->property("text").toString(),
                 QStringLiteral("No web browser could be opened. Open this link in your browser:"));
        QCOMPARE(snapshot.item(QStringLiteral("unopenedLinkText"))->property("text").toString(),
                 QStringLiteral("http://127.0.0.1:8123/terms"));
        QCOMPARE(snapshot.item(QStringLiteral("copyUnopenedLinkButton"))->property("text").toString(),
                 QStringLiteral("Copy link"));
        QVERIFY2(snapshot.write(QStringLiteral("ShellUnopenedLinkBanner"), QStringLiteral("shown")),
                 qPrintable(snapshot.failure()));

        click(snapshot.window(), snapshot.item(QStringLiteral("dismissUnopenedLinkButton")));
        QTRY_VERIFY(!banner->isVisible());
    }

    void toastShowsItsText()
    {
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.UiKit\nItem { property alias toast: toast\n"
                                   "  ShellToast { id: toast } }\n",
                                   {}, QSize(360, 120)),
                 qPrintable(snapshot.failure()));
        auto *toast = snapshot.root()->property("toast").value<QQuickItem *>();
        QVERIFY(!toast->isVisible());
        QMetaObject::invokeMethod(toast, "show", Q_ARG(QVariant, QStringLiteral("Link copied")), Q_ARG(QVariant, 0));
        QTRY_COMPARE(toast->opacity(), 1.0);
        QCOMPARE(toast->y() + toast->height(), 120.0 - 22);
        QCOMPARE(toast->height(), 34.0);
        QVERIFY2(snapshot.write(QStringLiteral("ShellToast"), QStringLiteral("shown")), qPrintable(snapshot.failure()));
        QMetaObject::invokeMethod(toast, "hide");
        QTRY_VERIFY(!toast->isVisible());
    }

    void shortcutLabels_data()
    {
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<QString>("inApp");
        QTest::addColumn<QString>("systemWide");
        QTest::newRow("command shift letter") << "⌘⇧U" << "Ctrl+Shift+U" << "Super+Shift+U";
        QTest::newRow("desktop order") << "⇧⌥⌘4" << "Ctrl+Alt+Shift+4" << "Super+Alt+Shift+4";
        QTest::newRow("comma") << "⌘," << "Ctrl+," << "Super+,";
        QTest::newRow("return") << "⌘↩" << "Ctrl+Return" << "Super+Return";
        QTest::newRow("control") << "⌃⌘F" << "Ctrl+Meta+F" << "Super+Ctrl+F";
        QTest::newRow("escape alone") << "⎋" << "Esc" << "Esc";
        QTest::newRow("delete") << "⌘⌫" << "Ctrl+Backspace" << "Super+Backspace";
        QTest::newRow("arrow") << "⌥←" << "Alt+Left" << "Alt+Left";
        QTest::newRow("lower-case letter") << "⌘k" << "Ctrl+K" << "Super+K";
        QTest::newRow("named key") << "⌘Space" << "Ctrl+Space" << "Super+Space";
    }

    void shortcutLabels()
    {
        QFETCH(QString, symbols);
        QFETCH(QString, inApp);
        QFETCH(QString, systemWide);
        QCOMPARE(ShortcutText::label(symbols), inApp);
        QCOMPARE(ShortcutText::systemWideLabel(symbols), systemWide);
    }

    void shortcutsInSentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paste") << "Or paste one with ⌘V" << "Or paste one with Ctrl+V";
        QTest::newRow("two and punctuation") << "Press ⌘⇧U (or ⌘,)." << "Press Ctrl+Shift+U (or Ctrl+,).";
        QTest::newRow("return alone") << "Press ↩ to save" << "Press Return to save";
        QTest::newRow("arrows as decoration stay") << "Back ← here" << "Back ← here";
        QTest::newRow("no symbols") << "Close  esc" << "Close  esc";
    }

    void shortcutsInSentences()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ShortcutText::inText(text), expected);
    }

    void buttonLayouts_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<QStringList>("leading");
        QTest::addColumn<QStringList>("trailing");
        const QStringList all{"minimize", "maximize", "close"};
        QTest::newRow("gnome default") << "gnome" << "appmenu:minimize,maximize,close" << "" << QStringList{} << all;
        QTest::newRow("gnome close only") << "gnome" << "appmenu:close" << "" << QStringList{} << QStringList{"close"};
        QTest::newRow("gnome left") << "gnome" << "close,minimize,maximize:" << "" << QStringList{"close", "minimize", "maximize"}
                                    << QStringList{};
        QTest::newRow("gnome unknown names") << "gnome" << "icon,spacer:menu,close" << "" << QStringList{} << QStringList{"close"};
        QTest::newRow("gnome no layout") << "gnome" << "" << "" << QStringList{} << all;
        QTest::newRow("kde defaults") << "kde" << "" << "" << QStringList{} << all;
        QTest::newRow("kde left") << "kde" << "XIA" << "" << QStringList{"close", "minimize", "maximize"} << QStringList{};
        QTest::newRow("kde help and menu") << "kde" << "MS" << "HX" << QStringList{} << QStringList{"close"};
    }

    void buttonLayouts()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        QFETCH(QStringList, leading);
        QFETCH(QStringList, trailing);
        const WindowButtonLayout::Sides sides = desktop == QLatin1String("gnome") ? WindowButtonLayout::fromGnome(value)
                                                                                  : WindowButtonLayout::fromKde(value, value2);
        QCOMPARE(sides.leading, leading);
        QCOMPARE(sides.trailing, trailing);
    }

    // Dragging the title band moves the window with the pointer, and the window stays where the
    // button came up: moving on without the button moves it no more.
    void draggingTheTitleBandMovesTheWindow()
    {
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData(chromeWindow(), {}, QSize(420, 120)), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        window->setPosition(200, 150);
        QTRY_COMPARE(window->position(), QPoint(200, 150));
        const QPoint pressedAt = window->position() + QPoint(150, 20);
        const auto local = [window](QPoint onScreen) { return onScreen - window->position(); };
        QTest::mousePress(window, Qt::LeftButton, {}, local(pressedAt));
        QPoint pointer = pressedAt;
        for (int step = 1; step <= 6; ++step) {
            pointer = pressedAt + QPoint(10 * step, 6 * step);
            QTest::mouseMove(window, local(pointer));
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, local(pointer));
        QCOMPARE(window->position(), QPoint(260, 186));
        QTest::mouseMove(window, local(pointer + QPoint(40, 30)));
        QTest::mouseMove(window, local(pointer + QPoint(80, 60)));
        QCOMPARE(window->position(), QPoint(260, 186));
    }

    // The buttons sit where the layout says, close outermost; Tab reaches them with their names,
    // Return acts; a double click on the band maximises.
    void windowChromeFollowsTheLayout()
    {
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData(chromeWindow(), {}, QSize(420, 120)), qPrintable(snapshot.failure()));
        QQuickWindow *window = snapshot.window();
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        QCOMPARE(snapshot.item(QStringLiteral("titleBand"))->height(), 40.0);
        QQuickItem *minimize = snapshot.item(QStringLiteral("minimizeControl"));
        QQuickItem *maximize = snapshot.item(QStringLiteral("maximizeControl"));
        QQuickItem *close = snapshot.item(QStringLiteral("closeControl"));
        QVERIFY(minimize && maximize && close);
        auto left = [](QQuickItem *item) { return item->mapToScene(QPointF()).x(); };
        QVERIFY(left(minimize) > 300);
        QVERIFY(left(minimize) < left(maximize) && left(maximize) < left(close));
        QVERIFY2(snapshot.write(QStringLiteral("TrafficLightPositioner"), QStringLiteral("trailing")),
                 qPrintable(snapshot.failure()));

        QStringList names;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            auto *focused = window->activeFocusItem();
            QVERIFY(focused);
            names << focused->property("text").toString();
        }
        QCOMPARE(names, (QStringList{"Minimize", "Maximize", "Close"}));
        QTest::keyClick(window, Qt::Key_Backtab);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        QCOMPARE(maximize->property("text").toString(), QStringLiteral("Restore"));
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 20));
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);

        WindowButtonLayout::shared()->setSides(WindowButtonLayout::fromGnome(QStringLiteral("close,minimize,maximize:")));
        // The buttons are made again on the other side; the old ones go a moment later.
        auto leftOf = [&](const QString &name) {
            QQuickItem *item = snapshot.item(name);
            return item ? left(item) : -1.0;
        };
        QTRY_VERIFY(leftOf(QStringLiteral("closeControl")) >= 0 && leftOf(QStringLiteral("closeControl")) < 20);
        QTRY_VERIFY(leftOf(QStringLiteral("closeControl")) < leftOf(QStringLiteral("minimizeControl")));
        close = snapshot.item(QStringLiteral("closeControl"));
        QVERIFY2(snapshot.write(QStringLiteral("TrafficLightPositioner"), QStringLiteral("leading")),
                 qPrintable(snapshot.failure()));
        click(window, close);
        QTRY_VERIFY(!window->isVisible());
    }

    // The kit's animations follow the desktop's reduce-motion setting.
    void animationsFollowReducedMotion()
    {
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import QtQuick\nimport Vorla.UiKit\nItem { property alias sweep: sweep\n"
                                   "  LickSweep { id: sweep } }\n",
                                   {}, QSize(120, 60)),
                 qPrintable(snapshot.failure()));
        auto *sweep = snapshot.root()->property("sweep").value<QQuickItem *>();
        QVERIFY(sweep->isVisible());
        MotionPreference::shared()->setDesktopAnswer(true);
        QVERIFY(sweep->property("reduceMotion").toBool());
        QVERIFY(!sweep->isVisible());
        QVERIFY(!sweep->property("running").toBool());
        MotionPreference::shared()->setDesktopAnswer(std::nullopt);
        QVERIFY(sweep->isVisible());
        QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
    }

    void viewsFormatDates()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC));
        ShellDateFormat::setClock(&clock);
        QCOMPARE(ShellDateFormat::abbreviated(clock.now().addSecs(-3 * 3600)), QStringLiteral("3 hr. ago"));
        QCOMPARE(ShellDateFormat::named(clock.now().addDays(-7)), QStringLiteral("last week"));
        QCOMPARE(ShellDateFormat::namedAbbreviated(clock.now().addDays(-7)), QStringLiteral("last wk."));
        QCOMPARE(ShellDateFormat::compact(clock.now().addSecs(-300)), QStringLiteral("5m"));
        ShellDateFormat::setClock(nullptr);
    }

    void applicationFontIsTheKits()
    {
        ApplicationFont::apply();
        QCOMPARE(QGuiApplication::font().families().value(0), QStringLiteral("Inter"));
        PageSnapshot snapshot(QStringLiteral("ui_kit"));
        QVERIFY2(snapshot.loadData("import QtQuick\nText { text: \"Plain\" }\n", {}, QSize(100, 40)),
                 qPrintable(snapshot.failure()));
        QCOMPARE(snapshot.root()->property("font").value<QFont>().family(), QStringLiteral("Inter"));
    }
};

QTEST_MAIN(TestUiKitShared)
#include "tst_uikit_shared.moc"
