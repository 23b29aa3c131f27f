#include "OnboardingConnectStepModel.h"

#include "Analytics.h"
#include "Clock.h"

#include "Pasteboard.h"
#include "TextTrim.h"
#include "UrlOpener.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

constexpr qsizetype primaryCount = 4;
const QString claudeCodeID = QStringLiteral("claude-code");

bool isCodexGuide(const QString &id)
{
    return id == QLatin1String("codex-desktop") || id == QLatin1String("codex");
}

QVariantMap tile(const MCPClientGuide &guide)
{
    return {{"id", guide.id},
            {"name", guide.name},
            {"shortName", guide.shortName},
            {"logo", QVariant::fromValue(guide.logo)},
            {"asset", guide.logoAsset},
            {"background", guide.badgeBackground},
            {"foreground", guide.badgeForeground}};
}

QVariantMap snippet(const QString &text, bool monospaced)
{
    return {{"text", text}, {"monospaced", monospaced}};
}

} // namespace

const QUrl OnboardingConnectStepModel::claudeConnectorsURL(QStringLiteral("https://claude.ai/settings/connectors"));
const QUrl OnboardingConnectStepModel::chatGPTSettingsURL(QStringLiteral("https://chatgpt.com/#settings/Connectors"));

OnboardingConnectStepModel::Environment OnboardingConnectStepModel::defaultEnvironment()
{
    Environment environment;
    environment.clock = Clock::system();
    environment.installer = MCPInstaller::defaultEnvironment();
    environment.openAppLink = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return environment;
}

OnboardingConnectStepModel::OnboardingConnectStepModel(QObject *parent)
    : OnboardingConnectStepModel(defaultEnvironment(), parent)
{
}

OnboardingConnectStepModel::OnboardingConnectStepModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    if (!m_environment.clock)
        m_environment.clock = Clock::system();
}

void OnboardingConnectStepModel::setIsPreview(bool preview)
{
    if (m_isPreview == preview)
        return;
    m_isPreview = preview;
    Q_EMIT changed();
}

void OnboardingConnectStepModel::setCollectionName(const QString &name)
{
    if (m_collectionName == name)
        return;
    m_collectionName = name;
    Q_EMIT changed();
}

QVariantList OnboardingConnectStepModel::primaryGuides() const
{
    QVariantList tiles;
    for (const MCPClientGuide &guide : MCPClientGuide::all().mid(0, primaryCount))
        tiles.append(tile(guide));
    return tiles;
}

QVariantList OnboardingConnectStepModel::moreGuides() const
{
    QVariantList tiles;
    for (const MCPClientGuide &guide : MCPClientGuide::all().mid(primaryCount))
        tiles.append(tile(guide));
    return tiles;
}

QVariantMap OnboardingConnectStepModel::moreTile() const
{
    for (const MCPClientGuide &guide : MCPClientGuide::all().mid(primaryCount)) {
        if (guide.id == m_selectedID)
            return tile(guide);
    }
    return {};
}

QStringList OnboardingConnectStepModel::examplePrompts() const
{
    const QString collection = m_collectionName.isEmpty() ? QStringLiteral("My first collection") : m_collectionName;
    return {QStringLiteral("Use my “") + collection + QStringLiteral("” on Vorla as reference for this screen."),
            QStringLiteral("Search my saved designs for typography that fits this project."),
            QStringLiteral("Design this settings page the way I like it, using my Vorla profile.")};
}

bool OnboardingConnectStepModel::supportsOneClickInstall(const MCPClientGuide &guide) const
{
    if (isCodexGuide(guide.id))
        return m_isPreview || m_codex.folderExists;
    if (guide.id == claudeCodeID)
        return m_isPreview || m_hasClaudeCode;
    return false;
}

QVariantMap OnboardingConnectStepModel::stepRow(const QString &step, const QString &serverURL)
{
    const QStringList lines = step.split(QLatin1Char('\n'));
    const QString line = lines.first();
    QVariantList snippets;
    if (line.contains(serverURL))
        snippets.append(snippet(serverURL, true));
    for (const QString &extra : lines.mid(1))
        snippets.append(snippet(extra, true));
    const qsizetype open = line.indexOf(QChar(0x201C));
    const qsizetype close = line.lastIndexOf(QChar(0x201D));
    if (open >= 0 && close > open)
        snippets.append(snippet(line.mid(open + 1, close - open - 1), false));
    const QString instruction = open >= 0 ? TextTrim::spacesAndTabs(line.left(open)) : line;
    return {{"instruction", instruction}, {"snippets", snippets}};
}

QVariantMap OnboardingConnectStepModel::card() const
{
    const std::optional<MCPClientGuide> guide = MCPClientGuide::find(m_selectedID);
    if (!guide)
        return {};
    const bool oneClick = supportsOneClickInstall(*guide);
    const bool deeplink = guide->install.kind == MCPClientGuide::InstallKind::deeplink;
    QString title, subtitle;
    if (oneClick) {
        title = QStringLiteral("Add Vorla to ") + guide->shortName;
        subtitle = QStringLiteral("One click adds Vorla on this computer. Then you’ll sign in to Vorla to approve access.");
    } else if (!deeplink) {
        title = QStringLiteral("Connect in ") + guide->name;
        subtitle = QStringLiteral("Takes about a minute. You’ll sign in to Vorla to approve access.");
    } else {
        title = QStringLiteral("Open ") + guide->name + QStringLiteral(" to connect");
        subtitle = QStringLiteral("Cursor will ask to install the server. Review it, then sign in to Vorla to approve access.");
    }
    QVariantList steps;
    for (qsizetype i = 0; i < guide->steps.size(); ++i) {
        QVariantMap row = stepRow(guide->steps.at(i), MCPInstaller::serverURL());
        row.insert(QStringLiteral("number"), int(i + 1));
        steps.append(row);
    }
    QVariantMap card = tile(*guide);
    card.insert(QStringLiteral("title"), title);
    card.insert(QStringLiteral("subtitle"), subtitle);
    card.insert(QStringLiteral("action"), actionArea(*guide));
    card.insert(QStringLiteral("steps"), steps);
    card.insert(QStringLiteral("footnote"), guide->footnote.value_or(QString()));
    return card;
}

QVariantMap OnboardingConnectStepModel::actionArea(const MCPClientGuide &guide) const
{
    if (supportsOneClickInstall(guide))
        return installArea(guide);
    const QString serverURL = MCPInstaller::serverURL();
    const bool copiedAddress = m_copied == serverURL;
    if (guide.id == QLatin1String("claude-desktop") || guide.id == QLatin1String("chatgpt")) {
        const bool claude = guide.id == QLatin1String("claude-desktop");
        return {{"kind", int(ActionKind::OpenSettings)},
                {"label", copiedAddress ? QStringLiteral("Address copied")
                                        : claude ? QStringLiteral("Copy address & open Claude")
                                                 : QStringLiteral("Copy address & open ChatGPT")},
                {"symbol", "arrow.up.right"},
                {"note", claude ? QStringLiteral("In Connectors, add a custom connector and paste the address. It works in "
                                                 "Claude Desktop too.")
                                : QStringLiteral("Follow the steps below in ChatGPT’s settings. The address is copied.")}};
    }
    return ownInstallAction(guide);
}

QVariantMap OnboardingConnectStepModel::ownInstallAction(const MCPClientGuide &guide) const
{
    if (guide.install.kind == MCPClientGuide::InstallKind::deeplink)
        return {{"kind", int(ActionKind::Deeplink)}, {"label", guide.install.label}, {"symbol", "arrow.up.right"}, {"text", guide.install.text}};
    const bool command = guide.install.kind == MCPClientGuide::InstallKind::copyCommand;
    const QString text = command ? guide.install.text : MCPInstaller::serverURL();
    const bool copiedNow = m_copied == text;
    return {{"kind", int(ActionKind::Copy)},
            {"label", copiedNow ? QStringLiteral("Copied") : command ? guide.install.label : QStringLiteral("Copy server URL")},
            {"symbol", copiedNow ? "checkmark" : "doc.on.doc"},
            {"text", text}};
}

std::optional<MCPInstaller::Outcome> OnboardingConnectStepModel::shownOutcome(const MCPClientGuide &guide) const
{
    if (const auto it = m_outcomes.constFind(guide.id); it != m_outcomes.constEnd())
        return *it;
    if (isCodexGuide(guide.id) && !m_isPreview && m_codex.added)
        return MCPInstaller::Outcome::alreadyAdded();
    return std::nullopt;
}

QVariantMap OnboardingConnectStepModel::installArea(const MCPClientGuide &guide) const
{
    using Kind = MCPInstaller::Outcome::Kind;
    const std::optional<MCPInstaller::Outcome> outcome = shownOutcome(guide);
    QVariantMap area{{"kind", int(ActionKind::Install)}};
    if (!outcome) {
        area.insert(QStringLiteral("state"), int(InstallState::None));
        area.insert(QStringLiteral("label"), QStringLiteral("Add to ") + guide.shortName);
        area.insert(QStringLiteral("busy"), m_installing == guide.id);
        area.insert(QStringLiteral("enabled"), m_installing.isEmpty());
        return area;
    }
    if (outcome->kind == Kind::failed) {
        area.insert(QStringLiteral("state"), int(InstallState::Failed));
        area.insert(QStringLiteral("message"), outcome->message);
        area.insert(QStringLiteral("fallback"), ownInstallAction(guide));
        return area;
    }
    const bool added = outcome->kind == Kind::added;
    area.insert(QStringLiteral("state"), int(added ? InstallState::Added : InstallState::AlreadyAdded));
    area.insert(QStringLiteral("label"), (added ? QStringLiteral("Added to ") : QStringLiteral("Vorla is already in "))
                                             + guide.shortName);
    area.insert(QStringLiteral("hint"),
                isCodexGuide(guide.id)
                    ? QStringLiteral("Restart Codex, then select Authenticate next to vorla in Settings → MCP servers to sign in.")
                    : QStringLiteral("In Claude Code, run /mcp and choose vorla to sign in. It’s available in every project."));
    area.insert(QStringLiteral("showOpenCodex"), isCodexGuide(guide.id) && MCPInstaller::chatGPTAppURL().has_value());
    return area;
}

void OnboardingConnectStepModel::stepShown()
{
    record(QStringLiteral("view"), QString());
    if (m_isPreview)
        return;
    probeClaudeCode();
    refreshCodexState();
}

QCoro::Task<> OnboardingConnectStepModel::probeClaudeCode()
{
    const QPointer<OnboardingConnectStepModel> self(this);
    QCoro::Task<bool> probing = MCPInstaller::isClaudeCodeAvailable(m_environment.installer);
    const bool available = co_await std::move(probing);
    if (!self)
        co_return;
    m_hasClaudeCode = available;
    Q_EMIT changed();
}

QCoro::Task<> OnboardingConnectStepModel::refreshCodexState()
{
    const QPointer<OnboardingConnectStepModel> self(this);
    const MCPInstaller::Environment installer = m_environment.installer;
    QFuture<CodexState> reading = QtConcurrent::run([installer] {
        return CodexState{MCPInstaller::codexFolderExists(installer), MCPInstaller::isAddedToCodex(installer)};
    });
    const CodexState state = co_await reading;
    if (!self)
        co_return;
    m_codex = state;
    Q_EMIT changed();
}

void OnboardingConnectStepModel::select(const QString &id)
{
    m_selectedID = id;
    m_copied.clear();
    Q_EMIT changed();
    if (!id.isEmpty())
        record(QStringLiteral("select"), id);
    if (isCodexGuide(id) && !m_isPreview)
        refreshCodexState();
}

void OnboardingConnectStepModel::toggle(const QString &id)
{
    select(m_selectedID == id ? QString() : id);
}

void OnboardingConnectStepModel::choose(const QString &id)
{
    select(id);
}

void OnboardingConnectStepModel::copy(const QString &text, const QString &client)
{
    Pasteboard::shared()->copyText(text);
    m_copied = text;
    Q_EMIT changed();
    record(QStringLiteral("copy_setup"), client);
    clearCopiedLater(text);
}

QCoro::Task<> OnboardingConnectStepModel::clearCopiedLater(QString text)
{
    const QPointer<OnboardingConnectStepModel> self(this);
    QCoro::Task<bool> waiting = m_environment.clock->sleep(2s, {}, ClockKind::Monotonic);
    co_await std::move(waiting);
    if (!self || self->m_copied != text)
        co_return;
    self->m_copied.clear();
    Q_EMIT self->changed();
}

void OnboardingConnectStepModel::install(const QString &id)
{
    if (!m_installing.isEmpty())
        return;
    runInstall(id);
}

QCoro::Task<> OnboardingConnectStepModel::runInstall(QString id)
{
    const QPointer<OnboardingConnectStepModel> self(this);
    m_installing = id;
    Q_EMIT changed();
    MCPInstaller::Outcome outcome = MCPInstaller::Outcome::added();
    if (m_isPreview) {
        QCoro::Task<bool> waiting = m_environment.clock->sleep(500ms, {}, ClockKind::Monotonic);
        co_await std::move(waiting);
    } else {
        QCoro::Task<MCPInstaller::Outcome> installing = liveInstall(id);
        outcome = co_await std::move(installing);
    }
    if (!self)
        co_return;
    if (!m_isPreview) {
        using Kind = MCPInstaller::Outcome::Kind;
        record(outcome.kind == Kind::alreadyAdded ? QStringLiteral("install_existing")
               : outcome.kind == Kind::failed     ? QStringLiteral("install_failed")
                                                  : QStringLiteral("install"),
               id);
    }
    m_outcomes.insert(id, outcome);
    m_installing.clear();
    Q_EMIT changed();
    if (isCodexGuide(id) && !m_isPreview) {
        QCoro::Task<> refreshing = refreshCodexState();
        co_await std::move(refreshing);
    }
}

QCoro::Task<MCPInstaller::Outcome> OnboardingConnectStepModel::liveInstall(QString id)
{
    if (id == claudeCodeID) {
        QCoro::Task<MCPInstaller::Outcome> adding = MCPInstaller::addToClaudeCode(m_environment.installer);
        const MCPInstaller::Outcome outcome = co_await std::move(adding);
        co_return outcome;
    }
    if (!isCodexGuide(id))
        co_return MCPInstaller::Outcome::failed(MCPInstaller::codexFailure);
    const MCPInstaller::Environment installer = m_environment.installer;
    QFuture<MCPInstaller::Outcome> writing = QtConcurrent::run([installer] { return MCPInstaller::addToCodex(installer); });
    const MCPInstaller::Outcome outcome = co_await writing;
    co_return outcome;
}

void OnboardingConnectStepModel::openSettings(const QString &id)
{
    copy(MCPInstaller::serverURL(), id);
    record(QStringLiteral("open_settings"), id);
    UrlOpener::shared()->open(id == QLatin1String("chatgpt") ? chatGPTSettingsURL : claudeConnectorsURL);
}

void OnboardingConnectStepModel::openDeeplink(const QString &id)
{
    const std::optional<MCPClientGuide> guide = MCPClientGuide::find(id);
    if (!guide || guide->install.kind != MCPClientGuide::InstallKind::deeplink)
        return;
    record(QStringLiteral("deeplink"), id);
    // Built from constants only; still, nothing but Cursor's own scheme leaves here.
    const QUrl link(guide->install.text, QUrl::StrictMode);
    if (link.isValid() && link.scheme() == QLatin1String("cursor") && m_environment.openAppLink)
        m_environment.openAppLink(link);
}

void OnboardingConnectStepModel::openCodex()
{
    // The desktop application has no Linux form, so the button never shows.
    if (const std::optional<QUrl> app = MCPInstaller::chatGPTAppURL(); app && m_environment.openAppLink)
        m_environment.openAppLink(*app);
}

void OnboardingConnectStepModel::record(const QString &action, const QString &client)
{
    if (m_isPreview)
        return;
    const QString source = QString::fromLatin1(analyticsSource);
    if (action == QLatin1String("view")) {
        Analytics::track(AnalyticsEvent::collectStepViewed, {{"source", source}, {"step", "connect"}});
        return;
    }
    Analytics::track(AnalyticsEvent::collectMcpConnectClicked,
                     {{"source", source},
                      {"client", client.isEmpty() ? QStringLiteral("unknown") : client},
                      {"action", action}});
}
