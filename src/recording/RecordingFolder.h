#pragma once

#include <QString>

// Where recordings live while they are made, trimmed and uploaded: "recordings" in the user's
// own cache folder (~/.cache/Vorla/Vorla/recordings), which only the user may enter (0700),
// each movie readable and writable by the user alone (0600). A recording leaves it when it is
// discarded, saved elsewhere or uploaded.
namespace RecordingFolder {

QString path();

// Makes the folder, or narrows it to the user when it is there with wider rights. False when
// it cannot be made, or the path is not a folder of this user's.
bool prepare();

// A new, empty movie file "<stem>-<UUID>.mov" in the prepared folder, created 0600 and never
// over an existing one; empty when it could not be made.
QString newMovie(const QString &stem);

} // namespace RecordingFolder
