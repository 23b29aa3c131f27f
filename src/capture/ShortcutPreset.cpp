#include "ShortcutPreset.h"

#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <array>

namespace {

struct PresetInfo
{
    ShortcutPreset preset;
    const char *raw;
    const char *keys;
};

constexpr std::array presets{
    PresetInfo{ShortcutPreset::cmdShiftT, "cmdShiftT", "Ctrl+Shift+T"},
    PresetInfo{ShortcutPreset::cmdCtrlT, "cmdCtrlT", "Ctrl+Meta+T"},
    PresetInfo{ShortcutPreset::cmdOptionT, "cmdOptionT", "Ctrl+Alt+T"},
    PresetInfo{ShortcutPreset::cmdOptionS, "cmdOptionS", "Ctrl+Alt+S"},
    PresetInfo{ShortcutPreset::cmdShiftC, "cmdShiftC", "Ctrl+Shift+C"},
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

QString keySequenceText(ShortcutPreset preset)
{
    return QLatin1String(info(preset).keys);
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
