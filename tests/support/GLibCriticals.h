#pragma once

#include <QStringList>

// Criticals that GLib-based libraries (GStreamer, GObject) log reach stderr past Qt's message
// handler, so no warning check sees them. Once watched, each is still printed as before and is
// also kept ("GStreamer-CRITICAL **: …") until taken.
namespace GLibCriticals {

// From here on for the whole process; calling it again does nothing.
void watch();
// The criticals logged since the last call, from any thread.
QStringList take();

} // namespace GLibCriticals
