#pragma once

#include <QStandardPaths>
#include <QString>

// Where a file dialog opens: the user's folder of that kind (Pictures, Downloads…), or their
// home where the desktop names none or it does not exist, never the folder the app was started
// from.
namespace StandardFolder {

QString orHome(QStandardPaths::StandardLocation location);

} // namespace StandardFolder
