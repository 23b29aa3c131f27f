#pragma once

#include <QString>
#include <sys/stat.h>

// The permission bits of a file or folder as the system stores them (e.g. 0600), or -1.
inline int fileMode(const QString &path)
{
    struct stat st{};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
