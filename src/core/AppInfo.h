#pragma once

#include <QString>

// Names that identify the application to the desktop, and the folders it owns.
namespace AppInfo {

// Names the keyring service and the settings and data folders: it never changes, so nothing a
// user has is lost.
inline constexpr auto bundleIdentifier = "app.vorla.desktop";
// The application's id on the desktop: the desktop entry's name, the icon's name, the Wayland
// app id and the AppStream id.
inline constexpr auto applicationId = "app.vorla.Vorla";
inline constexpr auto applicationName = "Vorla";
inline constexpr auto organizationName = "Vorla";
inline constexpr auto organizationDomain = "vorla.app";

QString version();

// "<data dir>/<bundle id>": the application's support folder (created 0700 on demand).
QString supportDirectory();

// Creates `path` (and missing parents) and sets it to 0700. Returns false on failure.
bool ensurePrivateDirectory(const QString &path);

} // namespace AppInfo
