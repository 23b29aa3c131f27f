#include "JudgmentPinListModel.h"

#include "UuidText.h"

void JudgmentPinListModel::setPins(const QList<JudgmentPin> &pins)
{
    if (pins == m_pins)
        return;
    beginResetModel();
    m_pins = pins;
    endResetModel();
}

int JudgmentPinListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pins.size());
}

QVariant JudgmentPinListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JudgmentPin &pin = m_pins[index.row()];
    switch (role) {
    case PinIDRole: return UuidText::upper(pin.id);
    case XRole: return pin.x;
    case YRole: return pin.y;
    case NumberRole: return index.row() + 1;
    }
    return {};
}

QHash<int, QByteArray> JudgmentPinListModel::roleNames() const
{
    return {{PinIDRole, "pinID"}, {XRole, "fractionX"}, {YRole, "fractionY"}, {NumberRole, "number"}};
}
