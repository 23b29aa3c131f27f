#include "AIToolsContentModel.h"
#include "ConnectFixtures.h"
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
        Outside outside;
        PageSnapshot snapshot(QStringLiteral("ai_tools"));
        MCPStatusService::Environment statusEnvironment;
        statusEnvironment.backend = [] { return nullptr; };
        statusEnvironment.currentUserId = [] { return QString(); };
        statusEnvironment.defaults = [] { return nullptr; };
        statusEnvironment.clock = &snapshot.clock();
        MCPStatusService mcp(statusEnvironment);
        mcp.setLastRefresh(snapshot.clock().now()); // the page's own refresh is held back

        AIToolsContentModel::Environment environment;
        environment.clock = &snapshot.clock();
        environment.webHost = QUrl("https://vorla.app");
        environment.mcpHost = QUrl("https://mcp.vorla.app");
        AIToolsContentModel page(environment);

        QVERIFY2(snapshot.load("Vorla.AiTools", "AIToolsView",
                               {{"mcp", QVariant::fromValue(&mcp)}, {"model", QVariant::fromValue(&page)}}, pageSize),
                 qPrintable(snapshot.failure()));
        write(snapshot, "AIToolsView", "checking");
        mcp.setStatus(Status::notConnected());
        page.copy(page.mcpHostURL());
        write(snapshot, "AIToolsView", "not-connected-copied");
        mcp.setStatus(Status::connected({"Claude Code", "Cursor"}, snapshot.clock().now().addSecs(-300)));
        write(snapshot, "AIToolsView", "connected");
        QCOMPARE(snapshot.item("cardTitle")->property("text").toString(), "Connected to Claude Code and Cursor");
        QCOMPARE(snapshot.item("cardSubtitle")->property("text").toString(), "Last used 5 minutes ago");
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
    }
};

QTEST_MAIN(TestAIToolsViews)
#include "tst_aitoolsviews.moc"
