#include "AIToolsContentModel.h"
#include "ConnectFixtures.h"
#include "OnboardingConnectStepModel.h"
#include "QmlTestHelper.h"

#include <QAccessible>
#include <QDir>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using ConnectFixtures::Outside;
using Status = MCPStatusService::Status;

namespace {

const QByteArray pageHost = R"(
import QtQuick
import Vorla.AiTools
Window {
    width: 900; height: 1500; visible: true; color: "#181818"
    required property var mcpService
    required property var pageModel
    AIToolsView { anchors.fill: parent; mcp: mcpService; model: pageModel }
}
)";

const QByteArray stepHost = R"(
import QtQuick
import Vorla.AiTools
Window {
    width: 900; height: 1100; visible: true; color: "#181818"
    required property var stepModel
    required property bool preview
    OnboardingConnectStep { anchors.fill: parent; model: stepModel; isPreview: preview; collectionName: "Checkout ideas" }
}
)";

// Every item under `item` in the visual tree (delegates of repeaters have no QObject parent).
void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    for (QQuickItem *child : item->childItems()) {
        items.append(child);
        collectItems(child, items);
    }
}

QList<QQuickItem *> allItems(QQuickWindow *window)
{
    QList<QQuickItem *> items;
    collectItems(window->contentItem(), items);
    return items;
}

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *item : allItems(window)) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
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

// Every visible button can be reached with Tab and has an accessible name.
void checkKeyboardAndNames(QQuickWindow *window)
{
    const QSet<QQuickItem *> chain = focusChain(window);
    int buttons = 0;
    for (QQuickItem *item : allItems(window)) {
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

struct Snapshots
{
    QDir out{QStringLiteral(VORLA_GALLERY_OUTPUT)};
    Snapshots() { out.mkpath(QStringLiteral(".")); }

    void take(QQuickWindow *window, const QString &name, QmlTestHelper &qml)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grabWindow();
        QVERIFY2(!shot.isNull(), qPrintable(name));
        QVERIFY(shot.save(out.filePath(name + QStringLiteral(".png"))));
        QVERIFY2(qml.warnings().isEmpty(), qPrintable(name + ": " + qml.warnings().join('\n')));
        checkKeyboardAndNames(window);
    }
};

} // namespace

class TestAIToolsViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void aiToolsPage()
    {
        Outside outside;
        MCPStatusService::Environment statusEnvironment;
        statusEnvironment.backend = [] { return nullptr; };
        statusEnvironment.currentUserId = [] { return QString(); };
        statusEnvironment.defaults = [] { return nullptr; };
        statusEnvironment.clock = &outside.clock;
        MCPStatusService mcp(statusEnvironment);
        mcp.setLastRefresh(outside.clock.now()); // the page's refresh is held back

        AIToolsContentModel::Environment environment;
        environment.clock = &outside.clock;
        environment.copyText = outside.copyText();
        environment.openURL = outside.openURL();
        environment.relativeDate = [](const QDateTime &, const QDateTime &) { return QStringLiteral("5 minutes ago"); };
        environment.webHost = QUrl("https://vorla.app");
        environment.mcpHost = QUrl("https://mcp.vorla.app");
        AIToolsContentModel page(environment);

        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(
            qml.loadData(pageHost, {{"mcpService", QVariant::fromValue(&mcp)}, {"pageModel", QVariant::fromValue(&page)}}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        Snapshots snapshots;

        snapshots.take(window, "aitools-unknown", qml);
        mcp.setStatus(Status::notConnected());
        page.copy(page.mcpHostURL());
        snapshots.take(window, "aitools-not-connected-copied", qml);
        mcp.setStatus(Status::connected({"Claude Code", "Cursor"}, outside.clock.now()));
        snapshots.take(window, "aitools-connected", qml);
        auto *title = findItem(window, "cardTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), "Connected to Claude Code and Cursor");
    }

    void connectStep_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("snapshot");
        QTest::newRow("picker") << false << QString() << "connect-picker";
        for (const MCPClientGuide &guide : MCPClientGuide::all())
            QTest::newRow(qPrintable(guide.id)) << false << guide.id << "connect-guide-" + guide.id;
    }
    void connectStep()
    {
        QFETCH(bool, preview);
        QFETCH(QString, guide);
        QFETCH(QString, snapshot);
        Outside outside;
        OnboardingConnectStepModel::Environment environment;
        environment.clock = &outside.clock;
        environment.installer = outside.installer;
        environment.copyText = outside.copyText();
        environment.openURL = outside.openURL();
        OnboardingConnectStepModel step(environment);

        QmlTestHelper qml;
        auto *window = qobject_cast<QQuickWindow *>(
            qml.loadData(stepHost, {{"stepModel", QVariant::fromValue(&step)}, {"preview", preview}}));
        QVERIFY2(window, qPrintable(qml.warnings().join('\n')));
        if (guide.isEmpty())
            step.copy(step.examplePrompts().first(), QString());
        else
            step.choose(guide);
        Snapshots().take(window, snapshot, qml);
        QCOMPARE(findItem(window, "promptsCard")->isVisible(), guide.isEmpty());
    }

    // The one-click install's states: running, added, failed.
    void installStates()
    {
        Outside outside;
        outside.addClaude("exit 1");
        OnboardingConnectStepModel::Environment environment;
        environment.clock = &outside.clock;
        environment.installer = outside.installer;
        environment.copyText = outside.copyText();
        environment.openURL = outside.openURL();
        OnboardingConnectStepModel preview(environment);
        OnboardingConnectStepModel live(environment);

        QmlTestHelper qml;
        auto *previewWindow = qobject_cast<QQuickWindow *>(
            qml.loadData(stepHost, {{"stepModel", QVariant::fromValue(&preview)}, {"preview", true}}));
        QVERIFY2(previewWindow, qPrintable(qml.warnings().join('\n')));
        Snapshots snapshots;
        preview.toggle("claude-code");
        auto *install = findItem(previewWindow, "installButton");
        QVERIFY(install && install->isVisible());
        QMetaObject::invokeMethod(install, "clicked");
        QCOMPARE(preview.installing(), "claude-code");
        snapshots.take(previewWindow, "connect-install-running", qml);
        outside.clock.advance(500);
        QTRY_COMPARE(preview.installing(), QString());
        snapshots.take(previewWindow, "connect-install-added", qml);
        previewWindow->close();

        auto *liveWindow = qobject_cast<QQuickWindow *>(
            qml.loadData(stepHost, {{"stepModel", QVariant::fromValue(&live)}, {"preview", false}}));
        QVERIFY2(liveWindow, qPrintable(qml.warnings().join('\n')));
        QTRY_VERIFY(live.hasClaudeCode());
        live.toggle("claude-code");
        live.install("claude-code");
        QTRY_VERIFY2(live.outcomes().contains("claude-code"), qPrintable(live.installing() + " pending " + QString::number(outside.clock.pendingSleeps())));
        snapshots.take(liveWindow, "connect-install-failed", qml);
    }
};

QTEST_MAIN(TestAIToolsViews)
#include "tst_aitoolsviews.moc"
