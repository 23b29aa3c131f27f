#pragma once

#include "AlertPresenter.h"
#include "MCPStatusService.h"
#include "ReferenceStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// What the floating annotation card shows and does: its title, the composer's hint and save
// button, the selected note's moment and "just saved" line, and the privacy footer (with the
// way to connect an AI tool while none is connected). Save, edit and close go to the store;
// delete asks the window's alert presenter first.
class ReferenceAnnotationCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(MCPStatusService *mcp READ mcp WRITE setMcp NOTIFY mcpChanged)
    Q_PROPERTY(AlertPresenter *alerts READ alerts WRITE setAlerts NOTIFY alertsChanged)
    Q_PROPERTY(Section section READ section NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showsSavedCheck READ showsSavedCheck NOTIFY changed)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString noteBody READ noteBody NOTIFY changed)
    Q_PROPERTY(QString noteMoment READ noteMoment NOTIFY changed)
    Q_PROPERTY(bool showsSavedLine READ showsSavedLine NOTIFY changed)
    Q_PROPERTY(bool showsConnect READ showsConnect NOTIFY footerChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY footerChanged)

public:
    enum class Section { None, Composer, Note };
    Q_ENUM(Section)

    static inline const QString savedLine = QStringLiteral("Vorla will use this the next time your profile updates.");
    static inline const QString deleteTitle = QStringLiteral("Delete this annotation?");
    static inline const QString deleteMessage = QStringLiteral("It will be removed from your Vorla profile’s next update.");

    explicit ReferenceAnnotationCardModel(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    MCPStatusService *mcp() const { return m_mcp; }
    void setMcp(MCPStatusService *mcp);
    AlertPresenter *alerts() const { return m_alerts; }
    void setAlerts(AlertPresenter *alerts);

    Section section() const;
    QString title() const;
    bool showsSavedCheck() const;
    QString composerHint() const;
    QString saveLabel() const;
    bool canSave() const;
    QString noteBody() const;
    // "At 0:05.0" for a note with a moment; empty otherwise.
    QString noteMoment() const;
    bool showsSavedLine() const;
    bool showsConnect() const;
    QString footerText() const;

    Q_INVOKABLE void save();
    // Asks "Delete this annotation?" and deletes the note selected when the answer comes.
    Q_INVOKABLE void confirmDelete();
    // Asks the main window for the AI tools page.
    Q_INVOKABLE void connectMcp() const;

Q_SIGNALS:
    void storeChanged();
    void mcpChanged();
    void alertsChanged();
    void changed();
    void footerChanged();

private:
    static QCoro::Task<> askToDelete(QPointer<ReferenceAnnotationCardModel> self, QPointer<AlertPresenter> alerts);

    QPointer<ReferenceStore> m_store;
    QPointer<MCPStatusService> m_mcp;
    QPointer<AlertPresenter> m_alerts;
};
