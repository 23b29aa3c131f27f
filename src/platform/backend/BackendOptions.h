#pragma once

#include "Clock.h"

#include <QString>

#include <chrono>

// How the backend client is set up. The defaults are those of the process-wide client.
struct BackendOptions
{
    Clock *clock = Clock::system();
    std::chrono::milliseconds transferTimeout{30'000};

    // Authentication
    QString storageKey = QStringLiteral("supabase.auth.token");
    bool autoRefreshToken = true;
    std::chrono::milliseconds autoRefreshTick{30'000};   // how often expiry is checked
    std::chrono::milliseconds refreshMargin{90'000};     // refresh when expiry is this close

    // Realtime
    std::chrono::milliseconds heartbeatInterval{25'000};
    std::chrono::milliseconds reconnectDelay{7'000};
    std::chrono::milliseconds realtimeTimeout{10'000};
    int maxRetryAttempts = 5;
    bool connectOnSubscribe = true;
    bool disconnectOnSessionLoss = true;
};
