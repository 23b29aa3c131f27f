#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlintegration.h>

// The hit shape of a rounded control, for its `containmentMask`: a point counts only inside the
// rounded rectangle of `radius` that fills `item`, so a press on a cut-off corner misses. The
// window asks every masked control on the pointer's way on each move of the pointer, and on
// each frame that moves controls under a pointer at rest (a scroll), so the answer is C++'s: a
// script function made the script engine a point object for every control on every frame.
class ShellRoundedHitShape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)

public:
    explicit ShellRoundedHitShape(QObject *parent = nullptr);

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    // `point` in the item's coordinates.
    Q_INVOKABLE bool contains(const QPointF &point) const;

Q_SIGNALS:
    void itemChanged();
    void radiusChanged();

private:
    QPointer<QQuickItem> m_item;
    qreal m_radius = 8;
};
