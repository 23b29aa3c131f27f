#pragma once

#include <QString>

// Names that identify the application to the desktop, and the folders it owns.
namespace AppInfo {

inline constexpr auto bundleIdentifier = "app.vorla.desktop";
inline constexpr auto applicationName = "Vorla";
inline constexpr auto organizationName = "Vorla";
inline constexpr auto organizationDomain = "vorla.app";

QString version();

// "<data dir>/<bundle id>": the application's support folder (created 0700 on demand).
QString supportDirectory();

// Creates `path` (and missing parents) and sets it to 0700. Returns false on failure.
bool ensurePrivateDirectory(const QString &path);

} // namespace AppInfo
