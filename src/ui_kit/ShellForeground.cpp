#include "ShellForeground.h"

#include <QFont>
#include <QQmlEngine>

namespace {

ShellForeground *foregroundOf(QQuickItem *item)
{
    return qobject_cast<ShellForeground *>(qmlAttachedPropertiesObject<ShellForeground>(item, false));
}

} // namespace

ShellForeground::ShellForeground(QObject *parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem *>(parent))
{
    if (m_item)
        connect(m_item, &QQuickItem::parentChanged, this, &ShellForeground::inherit);
    inherit();
}

ShellForeground *ShellForeground::qmlAttachedProperties(QObject *object)
{
    return new ShellForeground(object);
}

QColor ShellForeground::color() const
{
    return m_color.value_or(m_inheritedColor);
}

void ShellForeground::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    const QColor before = this->color();
    m_color = color;
    if (this->color() != before)
        Q_EMIT colorChanged();
    passDown();
}

void ShellForeground::resetColor()
{
    if (!m_color)
        return;
    const QColor before = color();
    m_color.reset();
    if (color() != before)
        Q_EMIT colorChanged();
    passDown();
}

int ShellForeground::weight() const
{
    return m_weight.value_or(m_inheritedWeight);
}

void ShellForeground::setWeight(int weight)
{
    if (m_weight == weight)
        return;
    const int before = this->weight();
    m_weight = weight;
    if (this->weight() != before)
        Q_EMIT weightChanged();
    passDown();
}

void ShellForeground::resetWeight()
{
    if (!m_weight)
        return;
    const int before = weight();
    m_weight.reset();
    if (weight() != before)
        Q_EMIT weightChanged();
    passDown();
}

ShellForeground *ShellForeground::ancestor() const
{
    for (QQuickItem *item = m_item ? m_item->parentItem() : nullptr; item; item = item->parentItem()) {
        if (ShellForeground *found = foregroundOf(item))
            return found;
    }
    return nullptr;
}

void ShellForeground::inherit()
{
    const ShellForeground *from = ancestor();
    setInherited(from ? from->color() : defaultColor(), from ? from->weight() : int(QFont::Normal));
}

void ShellForeground::setInherited(const QColor &color, int weight)
{
    const QColor colorBefore = this->color();
    const int weightBefore = this->weight();
    m_inheritedColor = color;
    m_inheritedWeight = weight;
    if (this->color() != colorBefore)
        Q_EMIT colorChanged();
    if (this->weight() != weightBefore)
        Q_EMIT weightChanged();
    passDown();
}

void ShellForeground::passDown()
{
    if (!m_item)
        return;
    // Depth first through the items beneath; the first ShellForeground on each path takes
    // over what lies below it.
    QList<QQuickItem *> pending = m_item->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (ShellForeground *below = foregroundOf(item)) {
            below->setInherited(color(), weight());
            continue;
        }
        pending += item->childItems();
    }
}
