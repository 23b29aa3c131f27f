#include "JudgmentStore.h"

JudgmentStore::JudgmentStore(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> JudgmentStore::startJudgment(QUuid designID, QString source)
{
    m_designID = designID;
    m_source = source;
    Q_EMIT designChanged();
    setWorkspaceOpen(true);
    co_return;
}

void JudgmentStore::closeWorkspace()
{
    if (m_isWorking)
        return;
    setWorkspaceOpen(false);
}

void JudgmentStore::reset()
{
    setWorkspaceOpen(false);
    if (m_designID.isNull() && m_source.isEmpty())
        return;
    m_designID = QUuid();
    m_source.clear();
    Q_EMIT designChanged();
}

void JudgmentStore::setWorkspaceOpen(bool open)
{
    if (m_isWorkspaceOpen == open)
        return;
    m_isWorkspaceOpen = open;
    Q_EMIT isWorkspaceOpenChanged();
}
