#pragma once

#include <QString>

// The status of cloud sync that the library, window and settings views read.
struct CloudSyncState
{
    enum Kind { error, idle, syncing, disabled };

    Kind kind = idle;
    QString message; // the failed run's message; empty for the other kinds

    static CloudSyncState failed(const QString &message) { return {error, message}; }

    friend bool operator==(const CloudSyncState &, const CloudSyncState &) = default;
};
