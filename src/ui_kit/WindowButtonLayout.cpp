#include "WindowButtonLayout.h"

#include "DesktopSettings.h"

#include <QJSEngine>
#include <QPointer>

namespace {

const auto gnomeSchema = QStringLiteral("org.gnome.desktop.wm.preferences");
const auto gnomeKey = QStringLiteral("button-layout");
const QStringList known{QStringLiteral("minimize"), QStringLiteral("maximize"), QStringLiteral("close")};

QStringList gnomeSide(const QString &side)
{
    QStringList buttons;
    for (const QString &name : side.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString button = name.trimmed();
        if (known.contains(button) && !buttons.contains(button))
            buttons << button;
    }
    return buttons;
}

QStringList kdeSide(const QString &letters)
{
    QStringList buttons;
    for (const QChar letter : letters) {
        const QString button = letter == QLatin1Char('I')   ? known.at(0)
                               : letter == QLatin1Char('A') ? known.at(1)
                               : letter == QLatin1Char('X') ? known.at(2)
                                                            : QString();
        if (!button.isEmpty() && !buttons.contains(button))
            buttons << button;
    }
    return buttons;
}

} // namespace

WindowButtonLayout::WindowButtonLayout(QObject *parent)
    : QObject(parent)
{
}

WindowButtonLayout *WindowButtonLayout::shared()
{
    static auto *layout = new WindowButtonLayout(nullptr);
    return layout;
}

WindowButtonLayout *WindowButtonLayout::create(QQmlEngine *, QJSEngine *engine)
{
    WindowButtonLayout *layout = shared();
    engine->setObjectOwnership(layout, QJSEngine::CppOwnership);
    return layout;
}

void WindowButtonLayout::setSides(const Sides &sides)
{
    if (sides == m_sides)
        return;
    m_sides = sides;
    Q_EMIT layoutChanged();
}

qreal WindowButtonLayout::extent(qsizetype buttons)
{
    if (buttons <= 0)
        return 0;
    return 8 + 24 * qreal(buttons) + 6 * qreal(buttons - 1) + 8;
}

WindowButtonLayout::Sides WindowButtonLayout::standard()
{
    return {{}, known};
}

WindowButtonLayout::Sides WindowButtonLayout::fromGnome(const QString &layout)
{
    const qsizetype colon = layout.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return standard();
    return {gnomeSide(layout.left(colon)), gnomeSide(layout.mid(colon + 1))};
}

WindowButtonLayout::Sides WindowButtonLayout::fromKde(const QString &left, const QString &right)
{
    const QStringList leading = kdeSide(left.isEmpty() ? QStringLiteral("MS") : left);
    QStringList trailing = kdeSide(right.isEmpty() ? QStringLiteral("HIAX") : right);
    trailing.removeIf([&leading](const QString &button) { return leading.contains(button); });
    return {leading, trailing};
}

void WindowButtonLayout::followDesktop(DesktopSettings *settings)
{
    connect(settings, &DesktopSettings::changed, this,
            [this](const QString &nameSpace, const QString &key, const QVariant &value) {
                if (nameSpace == gnomeSchema && key == gnomeKey
                    && DesktopSettings::currentFamily() == DesktopSettings::Family::Gnome)
                    setSides(fromGnome(value.toString()));
            });
    readDesktop(settings);
}

void WindowButtonLayout::readDesktop(DesktopSettings *settings)
{
    // Started here and never awaited: the answer arrives whenever the desktop gives it.
    [](QPointer<WindowButtonLayout> self, DesktopSettings *settings) -> QCoro::Task<> {
        if (DesktopSettings::currentFamily() == DesktopSettings::Family::Kde) {
            const QString file = QStringLiteral("kwinrc");
            const QString group = QStringLiteral("org.kde.kdecoration2");
            const QString leftKey = QStringLiteral("ButtonsOnLeft");
            const QString rightKey = QStringLiteral("ButtonsOnRight");
            const QString left = co_await settings->readKde(file, group, leftKey);
            const QString right = co_await settings->readKde(file, group, rightKey);
            if (self)
                self->setSides(fromKde(left, right));
        } else {
            const QVariant layout = co_await settings->readGnome(gnomeSchema, gnomeKey);
            if (self && layout.isValid())
                self->setSides(fromGnome(layout.toString()));
        }
    }(this, settings);
}
