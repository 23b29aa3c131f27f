#include "MCPClientGuide.h"

#include "Color.h"
#include "MCPInstaller.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QColor hex(const char *text)
{
    return Color::fromHex(QString::fromLatin1(text));
}

QList<MCPClientGuide> makeCatalogue()
{
    using Kind = MCPClientGuide::InstallKind;
    using Logo = MCPClientGuide::LogoKind;
    const QString url = MCPInstaller::serverURL();
    const QString server = QString::fromLatin1(MCPInstaller::serverName);
    const QString prompt = MCPClientGuide::examplePrompt;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const MCPClientGuide::Install copyURL{Kind::copyURL, {}, {}};

    return {
        {"codex-desktop", "Codex / ChatGPT desktop", "Codex", Logo::Asset, "integration-codex", white, hex("3941ff"), copyURL,
         {"Open Settings → MCP servers → Add server in the desktop app.",
          "Name the server " + server + ", choose Streamable HTTP, and paste " + url + ". Save and select Restart.",
          "Select Authenticate for the Vorla server and complete the Vorla sign-in and consent screen.",
          "Open /mcp in the composer to check the connection, then ask: “" + prompt + "”"},
         QStringLiteral("Desktop, CLI, and IDE share MCP configuration on the same host. Already added in the CLI? "
                        "Authenticate the existing server. ChatGPT web needs a separate connection.")},
        {"chatgpt", "ChatGPT web", "ChatGPT", Logo::Asset, "integration-openai", white, black, copyURL,
         {"In ChatGPT web, open Settings → Security and login and enable Developer mode.",
          "Open Plugins and select the plus button to create a developer-mode app.",
          "Enter " + url + " as the remote MCP server URL, choose OAuth, and complete the Vorla sign-in and consent screen.",
          "Select the Vorla app in the composer’s Developer mode tool, then ask: “" + prompt + "”"},
         QStringLiteral("Requires Developer mode and custom apps to be available for your account and workspace. "
                        "Your administrator may restrict access.")},
        {"cursor", "Cursor", "Cursor", Logo::Asset, "integration-cursor", hex("14120b"), hex("edecec"),
         {Kind::deeplink, "Add to Cursor", MCPClientGuide::cursorInstallURL().toString(QUrl::FullyEncoded)},
         {"Click ‘Add to Cursor’ to launch Cursor with Vorla pre-configured.",
          "Sign in with your Vorla account when prompted.",
          "Use Vorla’s tools from any chat. Try: ‘Use my Vorla profile to design a settings screen.’"},
         std::nullopt},
        {"claude-code", "Claude Code", "Claude Code", Logo::Asset, "integration-claude-code", hex("faf9f5"), hex("d97757"),
         {Kind::copyCommand, "Copy command", "claude mcp add --transport http " + server + " " + url},
         {"Open your terminal in any project directory.", "Paste and run the command above.",
          "Open Claude Code, run /mcp, select the Vorla server, and complete the browser sign-in."},
         std::nullopt},
        {"claude-desktop", "Claude Desktop", "Claude", Logo::Asset, "integration-claude", hex("d97757"), white, copyURL,
         {"In Claude Desktop, open Settings → Connectors → Add custom connector.",
          "Paste " + url + " into ‘Remote MCP server URL’, then click Add.",
          "Click Connect to open the Vorla sign-in flow."},
         std::nullopt},
        {"codex", "Codex CLI", "Codex CLI", Logo::Asset, "integration-codex", white, hex("3941ff"),
         {Kind::copyCommand, "Copy add command", "codex mcp add " + server + " --url " + url},
         {"Add the server in Terminal:\ncodex mcp add " + server + " --url " + url,
          "Sign in to Vorla in your browser:\ncodex mcp login " + server,
          "Start a new Codex session, check /mcp, and ask: “" + prompt + "”"},
         "Requires Codex CLI with remote MCP OAuth support. If " + server
             + " is already configured, skip the add command and run the login command."},
        {"figma-make", "Figma", "Figma", Logo::Figma, {}, white, black, copyURL,
         {"In a Figma Make file, click Add context → Connectors → Manage.",
          "Open Created by you, click Create, and enter the Vorla MCP server URL.",
          "Use " + url + ", then click Connect to authorize with Vorla."},
         std::nullopt},
        {"any", "Any MCP client", "Other", Logo::Plug, {}, hex("2a2a2a"), hex("f8f8f8"), copyURL,
         {"Add a new MCP server in your client.", "Use " + url + " as the URL with OAuth or Streamable HTTP.",
          "Sign in with your Vorla account when prompted."},
         std::nullopt},
    };
}

} // namespace

const QString MCPClientGuide::examplePrompt = QStringLiteral(
    "Use the vorla MCP server to read my Vorla library and list its available collections. "
    "Report any connection error instead of using local files.");

const QList<MCPClientGuide> &MCPClientGuide::all()
{
    static const QList<MCPClientGuide> catalogue = makeCatalogue();
    return catalogue;
}

std::optional<MCPClientGuide> MCPClientGuide::find(const QString &id)
{
    for (const MCPClientGuide &guide : all()) {
        if (guide.id == id)
            return guide;
    }
    return std::nullopt;
}

QUrl MCPClientGuide::cursorInstallURL()
{
    const QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("url"), MCPInstaller::serverURL()}}).toJson(QJsonDocument::Compact);
    const QByteArray config = json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("cursor://anysphere.cursor-deeplink/mcp/install?name=")
                    + QString::fromLatin1(MCPInstaller::serverName) + QStringLiteral("&config=")
                    + QString::fromLatin1(config),
                QUrl::StrictMode);
}
