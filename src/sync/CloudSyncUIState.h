#pragma once

#include <QString>

// The status the sync indicator shows.
struct CloudSyncUIState
{
    enum Kind { error, idle, syncing };

    Kind kind = idle;
    QString message; // the failed run's message; empty for the other kinds

    static CloudSyncUIState failed(const QString &message) { return {error, message}; }

    friend bool operator==(const CloudSyncUIState &, const CloudSyncUIState &) = default;
};
