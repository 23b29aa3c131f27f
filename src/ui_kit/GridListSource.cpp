#include "GridListSource.h"

#include <algorithm>

void GridListSource::setValues(const QVariantList &values)
{
    const qsizetype kept = std::min(m_values.size(), values.size());
    qsizetype firstChanged = 0;
    while (firstChanged < kept && m_values.at(firstChanged) == values.at(firstChanged))
        ++firstChanged;
    qsizetype lastChanged = kept - 1;
    while (lastChanged >= firstChanged && m_values.at(lastChanged) == values.at(lastChanged))
        --lastChanged;
    const qsizetype oldSize = m_values.size();
    if (values.size() > oldSize) {
        beginInsertRows({}, int(oldSize), int(values.size() - 1));
        m_values = values;
        endInsertRows();
    } else if (values.size() < oldSize) {
        beginRemoveRows({}, int(values.size()), int(oldSize - 1));
        m_values = values;
        endRemoveRows();
    } else {
        m_values = values;
    }
    if (firstChanged <= lastChanged)
        Q_EMIT dataChanged(index(int(firstChanged)), index(int(lastChanged)));
}

int GridListSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant GridListSource::data(const QModelIndex &index, int role) const
{
    if (role != ModelDataRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_values.at(index.row());
}

QHash<int, QByteArray> GridListSource::roleNames() const
{
    return {{ModelDataRole, "modelData"}};
}
