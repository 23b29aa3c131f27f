#include "FullDisk.h"

#include <sqlite3.h>

namespace {

sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs fullDiskVfs;
bool diskFull = false;

// Our file: SQLite's own file object follows it in the same allocation.
struct File
{
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

const sqlite3_io_methods *methods(sqlite3_file *file)
{
    return real(file)->pMethods;
}

int closeFile(sqlite3_file *f) { return methods(f)->xClose(real(f)); }
int readFile(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) { return methods(f)->xRead(real(f), data, amount, offset); }
int writeFile(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    return diskFull ? SQLITE_FULL : methods(f)->xWrite(real(f), data, amount, offset);
}
int truncateFile(sqlite3_file *f, sqlite3_int64 size) { return methods(f)->xTruncate(real(f), size); }
int syncFile(sqlite3_file *f, int flags) { return methods(f)->xSync(real(f), flags); }
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return methods(f)->xFileSize(real(f), size); }
int lock(sqlite3_file *f, int level) { return methods(f)->xLock(real(f), level); }
int unlock(sqlite3_file *f, int level) { return methods(f)->xUnlock(real(f), level); }
int checkReservedLock(sqlite3_file *f, int *out) { return methods(f)->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return methods(f)->xFileControl(real(f), op, arg); }
int sectorSize(sqlite3_file *f) { return methods(f)->xSectorSize(real(f)); }
int deviceCharacteristics(sqlite3_file *f) { return methods(f)->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return methods(f)->xShmMap(real(f), region, size, extend, out);
}
int shmLock(sqlite3_file *f, int offset, int n, int flags) { return methods(f)->xShmLock(real(f), offset, n, flags); }
void shmBarrier(sqlite3_file *f) { methods(f)->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file *f, int remove) { return methods(f)->xShmUnmap(real(f), remove); }
// Memory-mapped reads are left off: SQLite then reads through read().
int fetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int unfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

const sqlite3_io_methods fileMethods{3,          closeFile, readFile,   writeFile,   truncateFile,
                                     syncFile,   fileSize,  lock,       unlock,      checkReservedLock,
                                     fileControl, sectorSize, deviceCharacteristics, shmMap, shmLock,
                                     shmBarrier, shmUnmap,  fetch,      unfetch};

int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *ours = reinterpret_cast<File *>(file);
    ours->real = reinterpret_cast<sqlite3_file *>(ours + 1);
    ours->real->pMethods = nullptr;
    const int result = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even when opening it failed.
    ours->base.pMethods = ours->real->pMethods ? &fileMethods : nullptr;
    return result;
}

} // namespace

namespace FullDisk {

bool install()
{
    if (realVfs)
        return true;
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs)
        return false;
    fullDiskVfs = *realVfs;
    fullDiskVfs.pNext = nullptr;
    fullDiskVfs.zName = "vorla-full-disk";
    fullDiskVfs.szOsFile = int(sizeof(File)) + realVfs->szOsFile;
    fullDiskVfs.xOpen = openFile;
    return sqlite3_vfs_register(&fullDiskVfs, 1) == SQLITE_OK;
}

void setFull(bool full)
{
    diskFull = full;
}

} // namespace FullDisk
