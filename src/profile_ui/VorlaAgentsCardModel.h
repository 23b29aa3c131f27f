#pragma once

#include "MCPStatusService.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

class Clock;

// What the agents card shows of the shared MCP status: whether a tool is connected, one row
// per connection (its name, when it was last used and its tool mark), or the four tool tiles
// while none is. Each time the card comes on screen (`active` turns true) it asks the status
// service for an unforced refresh, which reaches the backend at most once a minute.
class VorlaAgentsCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MCPStatusService *mcp READ mcp WRITE setMcp NOTIFY mcpChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY changed)
    // {name, status, mark} per connection row.
    Q_PROPERTY(QVariantList connectionRows READ connectionRows NOTIFY changed)
    // {name, mark} per tool tile, in order.
    Q_PROPERTY(QVariantList toolTiles READ toolTiles CONSTANT)

public:
    struct Row
    {
        QString name;
        std::optional<QDateTime> lastUsed;
    };

    explicit VorlaAgentsCardModel(QObject *parent = nullptr);

    MCPStatusService *mcp() const { return m_mcp; }
    void setMcp(MCPStatusService *mcp);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The clock "Last used …" is measured against (tests).
    void setClock(const Clock *clock);

    bool isConnected() const;
    QList<Row> rows() const;
    QVariantList connectionRows() const;
    static QVariantList toolTiles();

    // The logo a display name calls for: "integration-claude", "-codex", "-cursor" or
    // "-openai", tested in that order on the lower-cased name; empty for none.
    static QString toolMarkName(const QString &displayName);
    // The glyph drawn for a logo name: the logo, or "sparkle" without one.
    static QString toolMark(const QString &logo);
    // "Connected" without a last use, else "Last used 2 hours ago".
    QString statusLine(const std::optional<QDateTime> &lastUsed) const;

Q_SIGNALS:
    void mcpChanged();
    void activeChanged();
    void changed();

private:
    void refresh();

    QPointer<MCPStatusService> m_mcp;
    QList<QMetaObject::Connection> m_connections;
    const Clock *m_clock;
    bool m_active = false;
};
