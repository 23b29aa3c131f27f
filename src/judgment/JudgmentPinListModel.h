#pragma once

#include "JudgmentPin.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

// The evidence pins of the answer being written, numbered from 1 in the order placed.
class JudgmentPinListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The judgment store owns its pin list")

public:
    enum Role { PinIDRole = Qt::UserRole + 1, XRole, YRole, NumberRole };

    using QAbstractListModel::QAbstractListModel;

    void setPins(const QList<JudgmentPin> &pins);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<JudgmentPin> m_pins;
};
