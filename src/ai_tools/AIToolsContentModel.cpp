#include "AIToolsContentModel.h"

#include "Analytics.h"
#include "Clock.h"
#include "Pasteboard.h"
#include "RelativeDateFormatter.h"
#include "ServiceEndpoints.h"
#include "UrlOpener.h"
#include "WebHostLink.h"

#include <QLocale>

using namespace std::chrono_literals;

namespace {

bool has(const QString &name, const char *part)
{
    return name.contains(QLatin1String(part));
}

} // namespace

AIToolsContentModel::Environment AIToolsContentModel::defaultEnvironment()
{
    Environment environment;
    environment.clock = Clock::system();
    environment.webHost = ServiceEndpoints::current().webHost;
    environment.mcpHost = ServiceEndpoints::current().mcpHost;
    return environment;
}

const QList<AIToolsContentModel::Tool> &AIToolsContentModel::tools()
{
    static const QList<Tool> table{
        {"Claude Code", "Design screens in your codebase", "terminal",
         [](const QString &n) { return has(n, "claude code") || has(n, "claude-code"); }},
        {"Codex", "Build and review with your vorla", "chevron.left.forwardslash.chevron.right",
         [](const QString &n) { return has(n, "codex"); }},
        {"Cursor", "Bring references into the editor", "cursorarrow.rays", [](const QString &n) { return has(n, "cursor"); }},
        {"Claude", "Brainstorm and critique designs", "bubble.left.and.text.bubble.right",
         [](const QString &n) { return has(n, "claude") && !has(n, "code"); }},
        {"ChatGPT", "Ask about your saved references", "message",
         [](const QString &n) { return has(n, "chatgpt") || has(n, "openai"); }},
        {"Windsurf", "Design with your palette and type", "wind", [](const QString &n) { return has(n, "windsurf"); }},
    };
    return table;
}

const QList<AIToolsContentModel::Example> &AIToolsContentModel::examples()
{
    static const QList<Example> table{
        {"Design with your vorla",
         "Use my Vorla profile and relevant saved references to design this screen. Explain which preferences "
         "influenced the result and preserve the project’s existing design system."},
        {"Build from a collection",
         "Find my Vorla collections and help me choose one for this project. Read its references and inspect a few "
         "actual images with get_reference_image before designing. Use what you see to guide the layout, colors, and "
         "typography."},
        {"Use your portfolio",
         "Find my Vorla portfolio projects. Read the project I choose and inspect its images, then help me bring the "
         "same design quality to this screen."},
        {"Review a design",
         "Review this screen against my Vorla profile and design judgment. Tell me what works, what to change, and "
         "what to protect. Cite the references that inform your suggestions."},
    };
    return table;
}

bool AIToolsContentModel::isConnected(const Tool &tool, const MCPStatusService::Status &status)
{
    if (status.kind != MCPStatusService::StatusKind::Connected)
        return false;
    return std::any_of(status.names.cbegin(), status.names.cend(),
                       [&tool](const QString &name) { return tool.matches(name.toLower()); });
}

AIToolsContentModel::AIToolsContentModel(QObject *parent)
    : AIToolsContentModel(defaultEnvironment(), parent)
{
}

AIToolsContentModel::AIToolsContentModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    if (!m_environment.clock)
        m_environment.clock = Clock::system();
}

void AIToolsContentModel::setMcp(MCPStatusService *mcp)
{
    if (m_mcp == mcp)
        return;
    if (m_mcp)
        disconnect(m_mcp, nullptr, this, nullptr);
    m_mcp = mcp;
    if (m_mcp)
        connect(m_mcp, &MCPStatusService::statusChanged, this, &AIToolsContentModel::cardChanged);
    Q_EMIT mcpChanged();
    Q_EMIT cardChanged();
}

void AIToolsContentModel::setHasProfile(bool hasProfile)
{
    if (m_hasProfile == hasProfile)
        return;
    m_hasProfile = hasProfile;
    Q_EMIT hasProfileChanged();
}

MCPStatusService::Status AIToolsContentModel::status() const
{
    return m_mcp ? m_mcp->status() : MCPStatusService::Status::unknown();
}

bool AIToolsContentModel::isConnected() const
{
    return status().kind == MCPStatusService::StatusKind::Connected;
}

QString AIToolsContentModel::cardTitle() const
{
    const MCPStatusService::Status current = status();
    switch (current.kind) {
    case MCPStatusService::StatusKind::Connected:
        return current.names.isEmpty() ? tr("Vorla is connected")
                                       : tr("Connected to %1").arg(QLocale().createSeparatedList(current.names));
    case MCPStatusService::StatusKind::NotConnected:
        return tr("Connect your first AI tool");
    case MCPStatusService::StatusKind::Unknown:
        break;
    }
    return tr("Connect an AI tool");
}

QString AIToolsContentModel::cardSubtitle() const
{
    const MCPStatusService::Status current = status();
    if (current.kind != MCPStatusService::StatusKind::Connected)
        return tr("Takes about a minute. Sign in to Vorla from your tool and it can use your library.");
    if (!current.lastUsed)
        return tr("Your tools can read your vorla whenever you ask.");
    const RelativeDateFormatter formatter(m_environment.clock);
    return tr("Last used %1").arg(formatter.relative(*current.lastUsed, RelativeDateFormatter::Units::Wide,
                                                     RelativeDateFormatter::Presentation::Named));
}

QVariantList AIToolsContentModel::toolRows() const
{
    const MCPStatusService::Status current = status();
    QVariantList rows;
    for (const Tool &tool : tools()) {
        rows.append(QVariantMap{{"name", tool.name},
                                {"detail", tool.detail},
                                {"icon", tool.icon},
                                {"connected", isConnected(tool, current)}});
    }
    return rows;
}

QVariantList AIToolsContentModel::exampleRows() const
{
    QVariantList rows;
    for (const Example &example : examples())
        rows.append(QVariantMap{{"title", example.title}, {"prompt", example.prompt}});
    return rows;
}

QVariantList AIToolsContentModel::capabilityRows() const
{
    auto row = [](const char *icon, const char *title, const QString &detail) {
        return QVariantMap{{"icon", QString::fromLatin1(icon)}, {"title", QString::fromUtf8(title)}, {"detail", detail}};
    };
    return {
        row("sparkles", "Your vorla profile",
            m_hasProfile ? QStringLiteral("Preferences and task-specific direction that explain what you like.")
                         : QStringLiteral("Save a few references, then generate your profile in My Vorla.")),
        row("square.stack", "Saved references and tokens",
            QStringLiteral("Relevant designs with their colors, typography and spacing.")),
        row("folder", "Collections and briefs", QStringLiteral("Turn a moodboard into direction for what you’re building.")),
        row("rectangle.stack", "Your portfolio", QStringLiteral("A project and its actual images, including private work.")),
        row("text.bubble", "Design judgment",
            QStringLiteral("Insights from Vorla Interviews, when you’ve allowed sharing them.")),
    };
}

QString AIToolsContentModel::mcpHostURL() const
{
    return m_environment.mcpHost.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::StripTrailingSlash);
}

QString AIToolsContentModel::footnote() const
{
    return tr("Skill files exported to this computer are managed in Settings. A skill file doesn’t mean a tool is "
              "connected.");
}

QUrl AIToolsContentModel::managementPage() const
{
    return WebHostLink::page(m_environment.webHost, "/account/integrations");
}

QUrl AIToolsContentModel::connectionGuidePage() const
{
    return WebHostLink::page(m_environment.webHost, "/product/mcp");
}

void AIToolsContentModel::shown()
{
    if (m_mcp)
        m_mcp->requestRefresh(false);
    Q_EMIT cardChanged();
}

void AIToolsContentModel::applicationBecameActive()
{
    if (m_mcp)
        m_mcp->requestRefresh(true);
}

void AIToolsContentModel::setCopiedText(const QString &text)
{
    if (m_copiedText == text)
        return;
    m_copiedText = text;
    Q_EMIT copiedTextChanged();
}

void AIToolsContentModel::copy(const QString &text)
{
    Pasteboard::shared()->copyText(text);
    setCopiedText(text);
    clearCopiedLater(text);
}

QCoro::Task<> AIToolsContentModel::clearCopiedLater(QString text)
{
    const QPointer<AIToolsContentModel> self(this);
    QCoro::Task<bool> waiting = m_environment.clock->sleep(2s, {}, ClockKind::BootTime);
    co_await std::move(waiting);
    if (self && self->m_copiedText == text)
        self->setCopiedText(QString());
}

void AIToolsContentModel::copyPrompt(const QString &title, const QString &prompt)
{
    copy(prompt);
    Analytics::track(AnalyticsEvent::mcpPromptCopied, {{"prompt", title}});
}

void AIToolsContentModel::openWebPage(const QString &address)
{
    openPage(address, -1);
}

void AIToolsContentModel::openPage(const QString &address, int row)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return;
    setUnopenedLink(QString(), -1);
    openAndTell(QPointer<AIToolsContentModel>(this), url, row); // runs on by itself
}

// The page names the link where the user asked for it when no browser took it.
QCoro::Task<> AIToolsContentModel::openAndTell(QPointer<AIToolsContentModel> self, QUrl url, int row)
{
    QCoro::Task<bool> opening = UrlOpener::shared()->openAwaitingAnswer(url);
    const bool opened = co_await std::move(opening);
    if (self && !opened)
        self->setUnopenedLink(url.toString(), row);
}

void AIToolsContentModel::setUnopenedLink(const QString &link, int row)
{
    if (m_unopenedLink == link && m_unopenedLinkRow == row)
        return;
    m_unopenedLink = link;
    m_unopenedLinkRow = row;
    Q_EMIT unopenedLinkChanged();
}

void AIToolsContentModel::manageClicked()
{
    Analytics::track(AnalyticsEvent::mcpManageClicked, {{"source", "ai_tools"}});
    openWebPage(managementPage().toString());
}

void AIToolsContentModel::connectClicked()
{
    Analytics::track(AnalyticsEvent::mcpConnectClicked, {{"source", "ai_tools"}});
    openWebPage(connectionGuidePage().toString());
}

void AIToolsContentModel::setUpClicked(int toolIndex)
{
    if (toolIndex < 0 || toolIndex >= tools().size())
        return;
    Analytics::track(AnalyticsEvent::mcpConnectClicked, {{"source", "ai_tools_row"}, {"tool", tools().at(toolIndex).name}});
    openPage(connectionGuidePage().toString(), toolIndex);
}
