#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

// The key combination of the global capture shortcut, chosen in the settings.
//
// The combinations are grabbed for the whole desktop, so ⌘ stands for the Super key there (a
// grab of Ctrl+Shift+T would take that key from every browser and terminal): cmdShiftT is
// Super+Shift+T, cmdCtrlT Super+Ctrl+T, cmdOptionT Super+Alt+T, cmdOptionS Super+Alt+S and
// cmdShiftC Super+Shift+C. The stored raw values stay the preset names.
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
// The preset in key symbols ("⌘⇧T").
QString symbol(ShortcutPreset preset);
// The keys actually grabbed, as this desktop writes them ("Super+Shift+T").
QString keySequenceText(ShortcutPreset preset);
// The keys actually grabbed; Qt::MetaModifier is the Super key.
QKeyCombination keyCombination(ShortcutPreset preset);

// The stored preset; cmdShiftT when none or an unknown one is stored.
ShortcutPreset current();
// Stores the preset and posts "vorlaShortcutPresetChanged".
void save(ShortcutPreset preset);

} // namespace ShortcutPresets
