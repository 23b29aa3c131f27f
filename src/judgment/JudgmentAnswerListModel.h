#pragma once

#include "JudgmentDraft.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

// The four answers of the open judgment, in prompt order (empty without a draft).
class JudgmentAnswerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The judgment store owns its answer list")

public:
    enum Role { PromptRole = Qt::UserRole + 1, QuestionRole, StepLabelRole, TextRole, PinCountRole, IsSavedRole };

    using QAbstractListModel::QAbstractListModel;

    void setAnswers(const QList<JudgmentAnswer> &answers);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<JudgmentAnswer> m_answers;
};
