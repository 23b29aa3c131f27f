#include "AIToolsContentModel.h"
#include "ConnectFixtures.h"
#include "MCPInstaller.h"
#include "OnboardingConnectStepModel.h"
#include "PageSnapshot.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using ConnectFixtures::Outside;
using Status = MCPStatusService::Status;

namespace {

const QSize pageSize(900, 1500);
const QSize stepSize(900, 1100);

void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    for (QQuickItem *child : item->childItems()) {
        items.append(child);
        collectItems(child, items);
    }
}

QSet<QQuickItem *> focusChain(QQuickWindow *window)
{
    QSet<QQuickItem *> chain;
    QQuickItem *item = window->contentItem()->nextItemInFocusChain(true);
    while (item && !chain.contains(item)) {
        chain.insert(item);
        item = item->nextItemInFocusChain(true);
    }
    return chain;
}

// Every visible, enabled button can be reached with Tab and has an accessible name.
void checkKeyboardAndNames(QQuickWindow *window)
{
    const QSet<QQuickItem *> chain = focusChain(window);
    QList<QQuickItem *> items;
    collectItems(window->contentItem(), items);
    int buttons = 0;
    for (QQuickItem *item : std::as_const(items)) {
        if (!item->isVisible() || !item->isEnabled() || !item->inherits("QQuickAbstractButton"))
            continue;
        ++buttons;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), item->metaObject()->className());
        QVERIFY2(chain.contains(item), qPrintable(name));
    }
    QVERIFY(buttons >= 5);
}

void write(PageSnapshot &snapshot, const QString &page, const QString &state)
{
    QVERIFY2(snapshot.write(page, state), qPrintable(snapshot.failure()));
    checkKeyboardAndNames(snapshot.window());
}

// The AI tools page on screen with its status service and model, on the snapshot's clock.
struct AIToolsOnScreen
{
    static MCPStatusService::Environment statusEnvironment(Clock *clock)
    {
        MCPStatusService::Environment environment;
        environment.backend = [] { return nullptr; };
        environment.currentUserId = [] { return QString(); };
        environment.defaults = [] { return nullptr; };
        environment.clock = clock;
        return environment;
    }

    static AIToolsContentModel::Environment pageEnvironment(Clock *clock)
    {
        AIToolsContentModel::Environment environment;
        environment.clock = clock;
        environment.webHost = QUrl("https://vorla.app");
        environment.mcpHost = QUrl("https://mcp.vorla.app");
        return environment;
    }

    bool load()
    {
        mcp.setLastRefresh(snapshot.clock().now()); // the page's own refresh is held back
        return snapshot.load("Vorla.AiTools", "AIToolsView",
                             {{"mcp", QVariant::fromValue(&mcp)}, {"model", QVariant::fromValue(&page)}}, pageSize);
    }

    Outside outside;
    PageSnapshot snapshot{QStringLiteral("ai_tools")};
    MCPStatusService mcp{statusEnvironment(&snapshot.clock())};
    AIToolsContentModel page{pageEnvironment(&snapshot.clock())};
};

// The item of that name, or of a path of names for an item inside another
// ("cardUnopenedLink/copyUnopenedLinkButton").
QQuickItem *named(PageSnapshot &snapshot, const QString &path)
{
    const QStringList names = path.split(QLatin1Char('/'));
    QQuickItem *item = snapshot.item(names.first());
    for (qsizetype i = 1; item && i < names.size(); ++i)
        item = item->findChild<QQuickItem *>(names.at(i));
    return item;
}

// A left click in the middle of the item of that name (or path of names).
void click(PageSnapshot &snapshot, const QString &name)
{
    QQuickItem *item = named(snapshot, name);
    QVERIFY2(item && item->isVisible(), qPrintable(name));
    QTest::mouseClick(snapshot.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

OnboardingConnectStepModel::Environment stepEnvironment(Outside &outside, Clock *clock)
{
    OnboardingConnectStepModel::Environment environment;
    environment.clock = clock;
    environment.installer = outside.installer;
    environment.installer.clock = clock;
    environment.openAppLink = outside.openAppLink();
    return environment;
}

} // namespace

// The AI tools page and the onboarding connect step, drawn offscreen in their states.
class TestAIToolsViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aiToolsPage()
    {
        AIToolsOnScreen f;
        QVERIFY2(f.load(), qPrintable(f.snapshot.failure()));
        PageSnapshot &snapshot = f.snapshot;
        write(snapshot, "AIToolsView", "checking");
        f.mcp.setStatus(Status::notConnected());
        f.page.copy(f.page.mcpHostURL());
        write(snapshot, "AIToolsView", "not-connected-copied");
        f.mcp.setStatus(Status::connected({"Claude Code", "Cursor"}, snapshot.clock().now().addSecs(-300)));
        write(snapshot, "AIToolsView", "connected");
        QCOMPARE(snapshot.item("cardTitle")->property("text").toString(), "Connected to Claude Code and Cursor");
        QCOMPARE(snapshot.item("cardSubtitle")->property("text").toString(), "Last used 5 minutes ago");
    }

    // Where no web browser can be opened, the page says so under what was pressed, Connect or
    // a tool's "+", with the link to copy; a browser that opens takes the message away.
    void pageGivesTheLinkNoBrowserOpened()
    {
        AIToolsOnScreen f;
        f.outside.links.setResult(false);
        QVERIFY2(f.load(), qPrintable(f.snapshot.failure()));
        PageSnapshot &snapshot = f.snapshot;
        f.mcp.setStatus(Status::notConnected());
        const QString guide = QStringLiteral("https://vorla.app/product/mcp");
        const auto shown = [&](const QString &name) {
            QQuickItem *item = named(snapshot, name);
            return item && item->isVisible();
        };
        const auto textOf = [&](const QString &name) {
            QQuickItem *item = named(snapshot, name);
            return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
        };

        QVERIFY(!shown("cardUnopenedLink") && !shown("toolsUnopenedLink"));
        click(snapshot, "connectButton");
        QTRY_VERIFY(shown("cardUnopenedLink"));
        QVERIFY(!shown("toolsUnopenedLink"));
        QCOMPARE(textOf("cardUnopenedLink/unopenedLinkMessage"),
                 "No web browser could be opened. Open this link in your browser:");
        QCOMPARE(textOf("cardUnopenedLink/unopenedLinkText"), guide);
        write(snapshot, "AIToolsView", "no-browser-connect");
        click(snapshot, "cardUnopenedLink/copyUnopenedLinkButton");
        QCOMPARE(f.outside.pasteboard.texts(), QStringList{guide});
        QCOMPARE(textOf("cardUnopenedLink/copyUnopenedLinkButton"), "Copied");

        click(snapshot, "setUpButton-1");
        QTRY_VERIFY(shown("toolsUnopenedLink"));
        QVERIFY(!shown("cardUnopenedLink"));
        QCOMPARE(textOf("toolsUnopenedLink/unopenedLinkText"), guide);
        QCOMPARE(textOf("toolsUnopenedLink/copyUnopenedLinkButton"), "Copy link");
        write(snapshot, "AIToolsView", "no-browser-tool");

        f.outside.links.setResult(true);
        click(snapshot, "connectButton");
        QTRY_VERIFY(!shown("cardUnopenedLink") && !shown("toolsUnopenedLink"));
        QCOMPARE(f.outside.links.opened(), QList<QUrl>(3, QUrl(guide)));
    }

    void connectStep_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::newRow("picker") << QString();
        for (const MCPClientGuide &guide : MCPClientGuide::all())
            QTest::newRow(qPrintable(guide.id)) << guide.id;
    }
    void connectStep()
    {
        QFETCH(QString, guide);
        Outside outside;
        PageSnapshot snapshot(QStringLiteral("ai_tools"));
        OnboardingConnectStepModel step(stepEnvironment(outside, &snapshot.clock()));
        QVERIFY2(snapshot.load("Vorla.AiTools", "OnboardingConnectStep",
                               {{"model", QVariant::fromValue(&step)}, {"collectionName", "Checkout ideas"}}, stepSize),
                 qPrintable(snapshot.failure()));
        if (guide.isEmpty())
            step.copy(step.examplePrompts().first(), QString());
        else
            step.choose(guide);
        write(snapshot, "OnboardingConnectStep", guide.isEmpty() ? "picker" : "guide-" + guide);
        QCOMPARE(snapshot.item("promptsCard")->isVisible(), guide.isEmpty());
        QCOMPARE(snapshot.item("guideCard") != nullptr, !guide.isEmpty());
        if (!guide.isEmpty()) {
            // Claude Desktop and ChatGPT web open their settings; every other guide here offers
            // its own link or copy button (no one-click install without the tools).
            const bool opensSettings = guide == "claude-desktop" || guide == "chatgpt";
            QCOMPARE(snapshot.item("openSettingsButton")->isVisible(), opensSettings);
            QCOMPARE(snapshot.item("ownAction")->isVisible(), !opensSettings);
        }
    }

    // Each guide's badge draws its own logo: the kit's picture, the drawn Figma mark, or the
    // plug (also where no guide is chosen).
    void guideBadgeDrawsItsLogo_data()
    {
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("mark");
        QTest::newRow("none") << QString() << "plugGlyph";
        for (const MCPClientGuide &guide : MCPClientGuide::all()) {
            const QString mark = guide.id == "figma-make" ? "figmaMark" : guide.id == "any" ? "plugGlyph" : "logoImage";
            QTest::newRow(qPrintable(guide.id)) << guide.id << mark;
        }
    }
    void guideBadgeDrawsItsLogo()
    {
        QFETCH(QString, guide);
        QFETCH(QString, mark);
        Outside outside;
        PageSnapshot snapshot(QStringLiteral("ai_tools"));
        OnboardingConnectStepModel step(stepEnvironment(outside, &snapshot.clock()));
        QVariantMap tile;
        for (const QVariant &each : step.primaryGuides() + step.moreGuides()) {
            if (each.toMap().value("id").toString() == guide)
                tile = each.toMap();
        }
        QCOMPARE(tile.isEmpty(), guide.isEmpty());
        QVERIFY2(snapshot.load("Vorla.AiTools", "MCPClientGuideBadge", {{"guide", tile}}, {42, 42}),
                 qPrintable(snapshot.failure()));
        for (const char *each : {"logoImage", "figmaMark", "plugGlyph"})
            QCOMPARE(snapshot.item(QLatin1String(each))->isVisible(), mark == QLatin1String(each));
        QVERIFY2(snapshot.write("MCPClientGuideBadge", guide.isEmpty() ? "none" : guide),
                 qPrintable(snapshot.failure()));
    }

    // The copied text's tooltip stands beside its button and hides none of the steps.
    void copyTooltipLeavesTheStepsInSight()
    {
        Outside outside;
        PageSnapshot snapshot(QStringLiteral("ai_tools"));
        OnboardingConnectStepModel step(stepEnvironment(outside, &snapshot.clock()));
        QVERIFY2(snapshot.load("Vorla.AiTools", "OnboardingConnectStep", {{"model", QVariant::fromValue(&step)}}, stepSize),
                 qPrintable(snapshot.failure()));
        step.choose("any");
        QVERIFY(snapshot.settle());
        QQuickItem *button = snapshot.item("ownAction");
        QVERIFY(button && button->isVisible());
        QObject *tooltip = button->findChild<QObject *>("ownActionTooltip");
        QVERIFY(tooltip);
        tooltip->setProperty("delay", 0);
        tooltip->setProperty("isHovered", true);
        write(snapshot, "OnboardingConnectStep", "copy-tooltip");
        auto *bubble = tooltip->property("background").value<QQuickItem *>();
        QVERIFY(bubble && bubble->isVisible());
        const QRectF shown = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
        QVERIFY(shown.left() >= button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).right());
        for (const QString &row : {QStringLiteral("stepRow-1"), QStringLiteral("stepRow-2")}) {
            QQuickItem *item = snapshot.item(row);
            QVERIFY2(item, qPrintable(row));
            QVERIFY2(!shown.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))), qPrintable(row));
        }
    }

    // The one-click install's states: running and added (preview), failed (live).
    void installStates()
    {
        Outside outside;
        outside.addClaude("exit 1");
        {
            PageSnapshot snapshot(QStringLiteral("ai_tools"));
            OnboardingConnectStepModel preview(stepEnvironment(outside, &snapshot.clock()));
            QVERIFY2(snapshot.load("Vorla.AiTools", "OnboardingConnectStep",
                                   {{"model", QVariant::fromValue(&preview)}, {"isPreview", true}}, stepSize),
                     qPrintable(snapshot.failure()));
            preview.toggle("claude-code");
            QVERIFY2(snapshot.settle(), qPrintable(snapshot.failure()));
            QQuickItem *install = snapshot.item("installButton");
            QVERIFY(install && install->isVisible());
            QMetaObject::invokeMethod(install, "clicked");
            QCOMPARE(preview.installing(), "claude-code");
            write(snapshot, "OnboardingConnectStep", "install-running");
            snapshot.clock().advance(500);
            QTRY_COMPARE(preview.installing(), QString());
            write(snapshot, "OnboardingConnectStep", "install-added");
            QVERIFY(snapshot.item("installDone")->isVisible());
            QVERIFY(!snapshot.item("installButton")->isVisible());
            QVERIFY(!snapshot.item("installFailure")->isVisible());
            QVERIFY(outside.events().isEmpty()); // preview records nothing, not even the view
        }
        PageSnapshot snapshot(QStringLiteral("ai_tools"));
        OnboardingConnectStepModel live(stepEnvironment(outside, &snapshot.clock()));
        QVERIFY2(snapshot.load("Vorla.AiTools", "OnboardingConnectStep", {{"model", QVariant::fromValue(&live)}}, stepSize),
                 qPrintable(snapshot.failure()));
        QTRY_VERIFY(live.hasClaudeCode());
        live.toggle("claude-code");
        live.install("claude-code");
        QTRY_VERIFY(live.outcomes().contains("claude-code"));
        write(snapshot, "OnboardingConnectStep", "install-failed");
        QVERIFY(snapshot.item("installFailure")->isVisible());
        QCOMPARE(snapshot.item("installFailure")->property("text").toString(), MCPInstaller::claudeFailure);
        QVERIFY(snapshot.item("fallbackAction")->isVisible());
        QVERIFY(!snapshot.item("installDone")->isVisible());
    }
};

QTEST_MAIN(TestAIToolsViews)
#include "tst_aitoolsviews.moc"
