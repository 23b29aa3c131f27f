#include "JudgmentAnswerListModel.h"

void JudgmentAnswerListModel::setAnswers(const QList<JudgmentAnswer> &answers)
{
    if (answers == m_answers)
        return;
    if (answers.size() != m_answers.size()) {
        beginResetModel();
        m_answers = answers;
        endResetModel();
        return;
    }
    m_answers = answers;
    Q_EMIT dataChanged(index(0), index(int(m_answers.size()) - 1));
}

int JudgmentAnswerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_answers.size());
}

QVariant JudgmentAnswerListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JudgmentAnswer &answer = m_answers[index.row()];
    switch (role) {
    case PromptRole: return JudgmentPrompts::rawValue(answer.prompt);
    case QuestionRole: return JudgmentPrompts::question(answer.prompt);
    case StepLabelRole: return JudgmentPrompts::stepLabel(answer.prompt);
    case TextRole: return answer.text;
    case PinCountRole: return int(answer.pins.size());
    case IsSavedRole: return answer.savedAt.has_value();
    }
    return {};
}

QHash<int, QByteArray> JudgmentAnswerListModel::roleNames() const
{
    return {{PromptRole, "prompt"}, {QuestionRole, "question"}, {StepLabelRole, "stepLabel"},
            {TextRole, "answerText"}, {PinCountRole, "pinCount"}, {IsSavedRole, "isSaved"}};
}
