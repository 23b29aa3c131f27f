#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class DesktopSettings;
class QJSEngine;
class QQmlEngine;

// Where the window buttons of the kit's title band sit, as the desktop lays out its own: the
// buttons ("minimize", "maximize", "close") of each side in their order from left to right.
// Until the desktop answers, and where it says nothing, they sit on the right with close
// outermost. GNOME's layout comes from org.gnome.desktop.wm.preferences button-layout
// ("appmenu:minimize,maximize,close"), KDE's from ButtonsOnLeft / ButtonsOnRight in kwinrc.
class WindowButtonLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList leading READ leading NOTIFY layoutChanged)
    Q_PROPERTY(QStringList trailing READ trailing NOTIFY layoutChanged)
    // Room the buttons of each side take from the window's edge, with the gap content keeps
    // from them; 0 for a side without buttons. Content of a title band starts beyond it.
    Q_PROPERTY(qreal leadingExtent READ leadingExtent NOTIFY layoutChanged)
    Q_PROPERTY(qreal trailingExtent READ trailingExtent NOTIFY layoutChanged)

public:
    struct Sides
    {
        QStringList leading;
        QStringList trailing;
        friend bool operator==(const Sides &, const Sides &) = default;
    };

    // No default constructor: QML then takes the shared object from create().
    explicit WindowButtonLayout(QObject *parent);

    // The application's layout (what QML sees); it follows the desktop once the application
    // calls followDesktop().
    static WindowButtonLayout *shared();
    static WindowButtonLayout *create(QQmlEngine *, QJSEngine *engine);

    QStringList leading() const { return m_sides.leading; }
    QStringList trailing() const { return m_sides.trailing; }
    qreal leadingExtent() const { return extent(m_sides.leading.size()); }
    qreal trailingExtent() const { return extent(m_sides.trailing.size()); }
    // The kit's title band draws each button 24 wide, 6 apart and 8 from the edge; content
    // keeps 8 from them.
    static qreal extent(qsizetype buttons);
    void setSides(const Sides &sides);

    void followDesktop(DesktopSettings *settings);

    static Sides standard();
    // A GNOME button-layout text; the standard layout when the text is no layout (no ":").
    static Sides fromGnome(const QString &layout);
    // KDE's button letters (I minimise, A maximise, X close); KDE's defaults for empty sides.
    static Sides fromKde(const QString &left, const QString &right);

Q_SIGNALS:
    void layoutChanged();

private:
    void readDesktop(DesktopSettings *settings);

    Sides m_sides = standard();
};
