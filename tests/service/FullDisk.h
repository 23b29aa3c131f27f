#pragma once

// A disk with no room left, for SQLite. install() makes it SQLite's default file layer (do it
// before the service opens its database); while setFull(true), every write SQLite makes to a
// file fails as on a full disk (SQLITE_FULL). Reads, locks and the shared-memory index work as
// ever, and writes pass through again once the disk is no longer full.
namespace FullDisk {

bool install();
void setFull(bool full);

} // namespace FullDisk
