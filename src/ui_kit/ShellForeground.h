#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The foreground colour and font weight of a part of the interface, as an attached property
// that passes down the item tree: `ShellForeground.color` set on an item applies to every
// ShellGlyph beneath it that is not given a colour of its own, down to the next item that sets
// its own. Without one anywhere above, glyphs are body text (d8d8d8) at normal weight.
class ShellForeground : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ShellForeground is an attached property")
    QML_ATTACHED(ShellForeground)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight RESET resetWeight NOTIFY weightChanged)

public:
    explicit ShellForeground(QObject *parent = nullptr);

    static ShellForeground *qmlAttachedProperties(QObject *object);

    static QColor defaultColor() { return QColor(0xd8, 0xd8, 0xd8); }

    QColor color() const;
    void setColor(const QColor &color);
    void resetColor();
    int weight() const;
    void setWeight(int weight);
    void resetWeight();

Q_SIGNALS:
    void colorChanged();
    void weightChanged();

private:
    // Takes again what the nearest ancestor with a ShellForeground passes down, and hands the
    // result on to the descendants that inherit.
    void inherit();
    void passDown();
    ShellForeground *ancestor() const;
    void setInherited(const QColor &color, int weight);

    QPointer<QQuickItem> m_item;
    std::optional<QColor> m_color;
    std::optional<int> m_weight;
    QColor m_inheritedColor = defaultColor();
    int m_inheritedWeight = QFont::Normal;
};
