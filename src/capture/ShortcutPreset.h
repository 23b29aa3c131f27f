#pragma once

#include <QString>

#include <optional>

// The key combination of the global capture shortcut, chosen in the settings.
enum class ShortcutPreset {
    cmdShiftT,
    cmdCtrlT,
    cmdOptionT,
    cmdOptionS,
    cmdShiftC,
};

namespace ShortcutPresets {

inline constexpr auto defaultsKey = "globalShortcutPreset";
inline constexpr auto changedNotification = "vorlaShortcutPresetChanged";

QString rawValue(ShortcutPreset preset);
std::optional<ShortcutPreset> fromRawValue(const QString &raw);
// The keys as this desktop writes them ("Ctrl+Shift+T").
QString keySequenceText(ShortcutPreset preset);

// The stored preset; cmdShiftT when none or an unknown one is stored.
ShortcutPreset current();
// Stores the preset and posts "vorlaShortcutPresetChanged".
void save(ShortcutPreset preset);

} // namespace ShortcutPresets
