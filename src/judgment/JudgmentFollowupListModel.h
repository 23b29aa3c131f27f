#pragma once

#include "JudgmentFollowup.h"

#include <QAbstractListModel>
#include <QUuid>
#include <qqmlintegration.h>

// The follow-up questions of the open judgment, in the order they were asked.
class JudgmentFollowupListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The judgment store owns its follow-up list")

public:
    enum Role { QuestionRole = Qt::UserRole + 1, AnswerRole, AfterRole, IsPendingRole, IsAnsweredRole };

    using QAbstractListModel::QAbstractListModel;

    void setFollowups(const QList<JudgmentFollowup> &followups, const std::optional<QUuid> &pendingID);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<JudgmentFollowup> m_followups;
    std::optional<QUuid> m_pendingID;
};
