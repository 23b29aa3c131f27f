#pragma once

#include "MCPStatusService.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

class Clock;

// What the AI tools page shows and does: the connection card by MCP status, the tools that
// work with the service (each marked when a connected client matches it), what a connected
// tool can read, the example prompts, and the copy, open and analytics actions with the
// page's two-second "Copied" feedback.
class AIToolsContentModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MCPStatusService *mcp READ mcp WRITE setMcp NOTIFY mcpChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile WRITE setHasProfile NOTIFY hasProfileChanged)
    Q_PROPERTY(QString copiedText READ copiedText NOTIFY copiedTextChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY cardChanged)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY cardChanged)
    Q_PROPERTY(QString cardSubtitle READ cardSubtitle NOTIFY cardChanged)
    Q_PROPERTY(QVariantList tools READ toolRows NOTIFY cardChanged)
    Q_PROPERTY(QVariantList examples READ exampleRows CONSTANT)
    Q_PROPERTY(QVariantList capabilities READ capabilityRows NOTIFY hasProfileChanged)
    Q_PROPERTY(QString mcpHostURL READ mcpHostURL CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    // A page no web browser could be opened on, for the user to open by hand (empty when the
    // last one opened), and where it was asked for: the row of the tool whose "+" was pressed,
    // or -1 for the connection card.
    Q_PROPERTY(QString unopenedLink READ unopenedLink NOTIFY unopenedLinkChanged)
    Q_PROPERTY(int unopenedLinkRow READ unopenedLinkRow NOTIFY unopenedLinkChanged)

public:
    struct Tool
    {
        QString name;
        QString detail;
        QString icon;
        std::function<bool(const QString &)> matches; // on a lower-cased client name
    };
    struct Example
    {
        QString title;
        QString prompt;
    };

    // What the page reaches outside itself; tests replace it.
    struct Environment
    {
        Clock *clock = nullptr; // "Copied" feedback and "Last used" texts
        QUrl webHost;
        QUrl mcpHost;
    };

    static Environment defaultEnvironment();
    static const QList<Tool> &tools();
    static const QList<Example> &examples();
    // True when a name of a `connected` status matches the tool.
    static bool isConnected(const Tool &tool, const MCPStatusService::Status &status);

    explicit AIToolsContentModel(QObject *parent = nullptr);
    explicit AIToolsContentModel(Environment environment, QObject *parent = nullptr);

    MCPStatusService *mcp() const { return m_mcp; }
    void setMcp(MCPStatusService *mcp);
    bool hasProfile() const { return m_hasProfile; }
    void setHasProfile(bool hasProfile);
    QString copiedText() const { return m_copiedText; }
    QString unopenedLink() const { return m_unopenedLink; }
    int unopenedLinkRow() const { return m_unopenedLinkRow; }

    bool isConnected() const;
    QString cardTitle() const;
    QString cardSubtitle() const;
    QVariantList toolRows() const;
    QVariantList exampleRows() const;
    QVariantList capabilityRows() const;
    QString mcpHostURL() const;
    QString footnote() const;
    QUrl managementPage() const;
    QUrl connectionGuidePage() const;

    // The page came on screen, or the application became active while it is shown.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void applicationBecameActive();
    Q_INVOKABLE void copy(const QString &text);
    Q_INVOKABLE void copyPrompt(const QString &title, const QString &prompt);
    Q_INVOKABLE void openWebPage(const QString &address);
    Q_INVOKABLE void manageClicked();
    Q_INVOKABLE void connectClicked();
    Q_INVOKABLE void setUpClicked(int toolIndex);

Q_SIGNALS:
    void mcpChanged();
    void hasProfileChanged();
    void copiedTextChanged();
    void cardChanged();
    void unopenedLinkChanged();

private:
    MCPStatusService::Status status() const;
    void setCopiedText(const QString &text);
    QCoro::Task<> clearCopiedLater(QString text);
    void openPage(const QString &address, int row);
    static QCoro::Task<> openAndTell(QPointer<AIToolsContentModel> self, QUrl url, int row);
    void setUnopenedLink(const QString &link, int row);

    Environment m_environment;
    QPointer<MCPStatusService> m_mcp;
    bool m_hasProfile = false;
    QString m_copiedText;
    QString m_unopenedLink;
    int m_unopenedLinkRow = -1;
};
