#pragma once

#include "MCPStatusService.h"
#include "NotificationCenter.h"
#include "ReferenceStore.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>



// The agents popover of a reference page: the prompt that hands the design to the user's AI
// tools, the sentence on whether they are connected, and the copy. One lives as long as the
// popover is shown; `copied` starts false with each.
class ReferenceAgentsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(MCPStatusService *mcp READ mcp WRITE setMcp NOTIFY mcpChanged FINAL)
    // Where "openAITools" goes; the application's center unless set.
    Q_PROPERTY(NotificationCenter *notifications MEMBER m_notifications NOTIFY mcpChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY storeChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY storeChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY mcpChanged FINAL)
    // "Connect Vorla" shows while no connection is known.
    Q_PROPERTY(bool showsConnect READ showsConnect NOTIFY mcpChanged FINAL)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged FINAL)

public:

    explicit ReferenceAgentsModel(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    MCPStatusService *mcp() const { return m_mcp; }
    void setMcp(MCPStatusService *mcp);

    QString name() const { return m_store ? m_store->title() : QString(); }
    QString prompt() const;
    QString statusText() const;
    bool showsConnect() const;
    bool copied() const { return m_copied; }

    // Copies the prompt and records "reference_mcp_request_copied".
    Q_INVOKABLE void copyPrompt();
    // The AI tools page.
    Q_INVOKABLE void connectTools();
    // Asks for the status again unless it is fresh.
    Q_INVOKABLE void refreshStatus();

Q_SIGNALS:
    void storeChanged();
    void mcpChanged();
    void copiedChanged();

private:
    QPointer<ReferenceStore> m_store;
    QPointer<MCPStatusService> m_mcp;
    QPointer<NotificationCenter> m_notifications;
    QMetaObject::Connection m_detailConnection;
    QMetaObject::Connection m_statusConnection;
    bool m_copied = false;
};
