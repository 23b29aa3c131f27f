#pragma once

#include <QList>
#include <QString>

#include <optional>

// The pages of the settings, in the order they are declared. A page's raw value is its case
// name.
enum class SettingsPage {
    general,
    account,
    notifications,
    capture,
    iPhone,
    apiKey,
    aiTools,
    skills,
    admin,
};

namespace SettingsPages {

QList<SettingsPage> all();
QString rawValue(SettingsPage page);
// No page for a raw value that names none.
std::optional<SettingsPage> fromRawValue(const QString &raw);
QString title(SettingsPage page);
// A glyph name of the kit: a symbol name, or "vorla-…" for one of our own marks.
QString icon(SettingsPage page);
// Lower-case words the sidebar's search matches, as one string.
QString keywords(SettingsPage page);

} // namespace SettingsPages
