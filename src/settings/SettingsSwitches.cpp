#include "SettingsSwitches.h"

#include "UserDefaults.h"

#include <array>

namespace {

struct StoredSwitchEntry
{
    const char *key;
    bool defaultValue;
};

// The keys and defaults the readers of these values use too.
constexpr std::array<StoredSwitchEntry, 11> storedSwitches{{
    {"openLibraryOnLaunch", true},
    {"showMenuBarIcon", true},
    {"defaultSamplesPrivate", false},
    {"enableSkillExport", true},
    {"exportToCodex", true},
    {"exportToClaude", true},
    {"exportToCursor", true},
    {"includeSwipeInsights", true},
    {"includeAntiPreferences", true},
    {"includeSampleImages", true},
    {"antiSlopEnabled", false},
}};

} // namespace

SettingsSwitches::SettingsSwitches(UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    connect(m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        for (const StoredSwitchEntry &entry : storedSwitches) {
            if (key == QLatin1String(entry.key)) {
                Q_EMIT changed();
                return;
            }
        }
    });
}

QString SettingsSwitches::defaultsKey(StoredDefault value)
{
    return QLatin1String(storedSwitches[static_cast<std::size_t>(value)].key);
}

bool SettingsSwitches::defaultValue(StoredDefault value)
{
    return storedSwitches[static_cast<std::size_t>(value)].defaultValue;
}

bool SettingsSwitches::stored(StoredDefault value) const
{
    return m_defaults->boolValue(defaultsKey(value), defaultValue(value));
}

void SettingsSwitches::store(StoredDefault value, bool on)
{
    if (m_defaults->contains(defaultsKey(value)) && stored(value) == on)
        return;
    m_defaults->setBool(defaultsKey(value), on); // announces itself through valueChanged
}
