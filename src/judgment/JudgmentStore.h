#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUuid>
#include <qqmlintegration.h>

// The design-judgment workspace of one main window: which design is being judged and whether
// the workspace is open. The main window creates one and resets it when the account changes.
//
// The interview, drafts and settings arrive with the judgment work. Until then the store keeps
// the design and source it was asked to judge and opens and closes its workspace.
class JudgmentStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates the judgment store")
    Q_PROPERTY(bool isWorkspaceOpen READ isWorkspaceOpen NOTIFY isWorkspaceOpenChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString source READ source NOTIFY designChanged)

public:
    explicit JudgmentStore(QObject *parent = nullptr);

    bool isWorkspaceOpen() const { return m_isWorkspaceOpen; }
    bool isWorking() const { return m_isWorking; }
    // The design asked for last and where the request came from ("sample_detail", …).
    QUuid designID() const { return m_designID; }
    QString source() const { return m_source; }

    // Starts judging the design and opens the workspace.
    QCoro::Task<> startJudgment(QUuid designID, QString source);
    // Closes the workspace; nothing while the store is working.
    Q_INVOKABLE void closeWorkspace();
    // Forgets everything (account change).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void isWorkspaceOpenChanged();
    void isWorkingChanged();
    void designChanged();

private:
    void setWorkspaceOpen(bool open);

    bool m_isWorkspaceOpen = false;
    bool m_isWorking = false;
    QUuid m_designID;
    QString m_source;
};
