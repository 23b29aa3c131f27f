#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// The profile sections take lists of C++ values (evidence, points) from QML: as the list itself
// in a QVariant, or, once the value has passed through JavaScript, as a QVariantList of the
// single values. Anything else in the list is skipped.
template<typename T>
QList<T> profileValueList(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<T>>())
        return value.value<QList<T>>();
    QList<T> list;
    for (const QVariant &item : value.toList()) {
        if (item.metaType() == QMetaType::fromType<T>())
            list.append(item.value<T>());
    }
    return list;
}

// The list as QML shows it to a Repeater: one wrapped value per entry.
template<typename T>
QVariantList profileVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}
