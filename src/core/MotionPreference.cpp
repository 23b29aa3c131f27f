#include "MotionPreference.h"

#include "DesktopSettings.h"

#include <QJSEngine>
#include <QPointer>

namespace {

const auto gnomeSchema = QStringLiteral("org.gnome.desktop.interface");
const auto gnomeKey = QStringLiteral("enable-animations");
const auto kdeNamespace = QStringLiteral("org.kde.kdeglobals.KDE");
const auto kdeKey = QStringLiteral("AnimationDurationFactor");

} // namespace

MotionPreference::MotionPreference(QObject *parent)
    : QObject(parent)
{
}

MotionPreference *MotionPreference::shared()
{
    static auto *preference = new MotionPreference(nullptr);
    return preference;
}

MotionPreference *MotionPreference::create(QQmlEngine *, QJSEngine *engine)
{
    MotionPreference *preference = shared();
    engine->setObjectOwnership(preference, QJSEngine::CppOwnership);
    return preference;
}

void MotionPreference::setDesktopAnswer(std::optional<bool> reduce)
{
    const bool value = reduce.value_or(false);
    if (value == m_reduceMotion)
        return;
    m_reduceMotion = value;
    Q_EMIT reduceMotionChanged();
}

std::optional<bool> MotionPreference::reduceFromGnome(const QVariant &enableAnimations)
{
    if (enableAnimations.typeId() == QMetaType::Bool)
        return !enableAnimations.toBool();
    const QString text = enableAnimations.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("false");
    return std::nullopt;
}

std::optional<bool> MotionPreference::reduceFromKde(const QVariant &animationDurationFactor)
{
    if (animationDurationFactor.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const double factor = animationDurationFactor.toString().trimmed().toDouble(&ok);
    if (!ok || factor < 0)
        return std::nullopt;
    return factor == 0;
}

void MotionPreference::followDesktop(DesktopSettings *settings)
{
    connect(settings, &DesktopSettings::changed, this, &MotionPreference::applyChange);
    readDesktop(settings);
}

void MotionPreference::applyChange(const QString &nameSpace, const QString &key, const QVariant &value)
{
    const bool kde = DesktopSettings::currentFamily() == DesktopSettings::Family::Kde;
    if (!kde && nameSpace == gnomeSchema && key == gnomeKey)
        setDesktopAnswer(reduceFromGnome(value));
    else if (kde && nameSpace == kdeNamespace && key == kdeKey)
        setDesktopAnswer(reduceFromKde(value));
}

void MotionPreference::readDesktop(DesktopSettings *settings)
{
    // Started here and never awaited: the answer arrives whenever the desktop gives it.
    [](QPointer<MotionPreference> self, DesktopSettings *settings) -> QCoro::Task<> {
        if (DesktopSettings::currentFamily() == DesktopSettings::Family::Kde) {
            const QString file = QStringLiteral("kdeglobals");
            const QString group = QStringLiteral("KDE");
            const QString factor = co_await settings->readKde(file, group, kdeKey);
            if (self)
                self->setDesktopAnswer(reduceFromKde(factor));
        } else {
            const QVariant enabled = co_await settings->readGnome(gnomeSchema, gnomeKey);
            if (self)
                self->setDesktopAnswer(reduceFromGnome(enabled));
        }
    }(this, settings);
}
