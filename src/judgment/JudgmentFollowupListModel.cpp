#include "JudgmentFollowupListModel.h"

void JudgmentFollowupListModel::setFollowups(const QList<JudgmentFollowup> &followups, const std::optional<QUuid> &pendingID)
{
    if (followups == m_followups && pendingID == m_pendingID)
        return;
    beginResetModel();
    m_followups = followups;
    m_pendingID = pendingID;
    endResetModel();
}

int JudgmentFollowupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_followups.size());
}

QVariant JudgmentFollowupListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JudgmentFollowup &followup = m_followups[index.row()];
    switch (role) {
    case QuestionRole: return followup.question;
    case AnswerRole: return followup.answer;
    case AfterRole: return JudgmentPrompts::rawValue(followup.after);
    case IsPendingRole: return m_pendingID == followup.id;
    case IsAnsweredRole: return followup.answeredAt.has_value();
    }
    return {};
}

QHash<int, QByteArray> JudgmentFollowupListModel::roleNames() const
{
    return {{QuestionRole, "question"}, {AnswerRole, "answerText"}, {AfterRole, "after"},
            {IsPendingRole, "isPending"}, {IsAnsweredRole, "isAnswered"}};
}
