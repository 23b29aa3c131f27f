#pragma once

#include "MCPClientLogo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One AI client's setup guide for the service's MCP server: its identity, logo and badge
// colours, the install action its card offers when no one-click install applies, the
// numbered setup steps and an optional footnote. The catalogue `all()` is fixed.
//
// A step's first line is the instruction; every further line is a command shown as its own
// copyable snippet.
struct MCPClientGuide
{
    using LogoKind = MCPClientLogo::Kind;
    enum class InstallKind { deeplink, copyCommand, copyURL };

    struct Install
    {
        InstallKind kind = InstallKind::copyURL;
        QString label; // `deeplink`, `copyCommand`
        QString text;  // the link of `deeplink`, the command of `copyCommand`
    };

    QString id;
    QString name;
    QString shortName;
    LogoKind logo = LogoKind::Plug;
    QString logoAsset; // `Asset`: the image's name
    QColor badgeBackground;
    QColor badgeForeground;
    Install install;
    QStringList steps;
    std::optional<QString> footnote;

    static const QString examplePrompt;

    // The 8 guides in picker order: the first four are tiles, the rest a menu.
    static const QList<MCPClientGuide> &all();
    static std::optional<MCPClientGuide> find(const QString &id);
    // Cursor's deep link that installs the server: the configuration {"url":"…"} as URL-safe
    // Base64 without padding.
    static QUrl cursorInstallURL();
};
