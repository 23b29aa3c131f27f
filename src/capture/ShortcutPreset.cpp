#include "ShortcutPreset.h"

#include "NotificationCenter.h"
#include "ShortcutText.h"
#include "UserDefaults.h"

#include <array>

namespace {

struct PresetInfo
{
    ShortcutPreset preset;
    const char *raw;
    const char16_t *symbol;
    QKeyCombination keys;
};

// ⌘ is the Super key (Qt's Meta) in a grab for the whole desktop.
const std::array presets{
    PresetInfo{ShortcutPreset::cmdShiftT, "cmdShiftT", u"⌘⇧T", Qt::META | Qt::SHIFT | Qt::Key_T},
    PresetInfo{ShortcutPreset::cmdCtrlT, "cmdCtrlT", u"⌘⌃T", Qt::META | Qt::CTRL | Qt::Key_T},
    PresetInfo{ShortcutPreset::cmdOptionT, "cmdOptionT", u"⌘⌥T", Qt::META | Qt::ALT | Qt::Key_T},
    PresetInfo{ShortcutPreset::cmdOptionS, "cmdOptionS", u"⌘⌥S", Qt::META | Qt::ALT | Qt::Key_S},
    PresetInfo{ShortcutPreset::cmdShiftC, "cmdShiftC", u"⌘⇧C", Qt::META | Qt::SHIFT | Qt::Key_C},
};

const PresetInfo &info(ShortcutPreset preset)
{
    for (const PresetInfo &entry : presets) {
        if (entry.preset == preset)
            return entry;
    }
    return presets.front();
}

} // namespace

namespace ShortcutPresets {

QString rawValue(ShortcutPreset preset)
{
    return QLatin1String(info(preset).raw);
}

std::optional<ShortcutPreset> fromRawValue(const QString &raw)
{
    for (const PresetInfo &entry : presets) {
        if (raw == QLatin1String(entry.raw))
            return entry.preset;
    }
    return std::nullopt;
}

QString symbol(ShortcutPreset preset)
{
    return QString::fromUtf16(info(preset).symbol);
}

QString keySequenceText(ShortcutPreset preset)
{
    return ShortcutText::systemWideLabel(symbol(preset));
}

QKeyCombination keyCombination(ShortcutPreset preset)
{
    return info(preset).keys;
}

ShortcutPreset current()
{
    const QString raw = UserDefaults::standard()->stringValue(QLatin1String(defaultsKey));
    return fromRawValue(raw).value_or(ShortcutPreset::cmdShiftT);
}

void save(ShortcutPreset preset)
{
    UserDefaults::standard()->setString(QLatin1String(defaultsKey), rawValue(preset));
    NotificationCenter::defaultCenter()->post(QLatin1String(changedNotification));
}

} // namespace ShortcutPresets
