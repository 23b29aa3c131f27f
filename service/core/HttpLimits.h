#pragma once

#include <QtGlobal>

#include <chrono>

// What one HTTP connection of the service may take: the size of a request head and body, and
// how long a request may take to arrive and a kept-alive connection may sit idle.
struct HttpLimits
{
    qint64 maxHeadBytes = 64 * 1024;
    // The largest stored object (a video) and room for a form around it.
    qint64 maxBodyBytes = 1024LL * 1024 * 1024 + 1024 * 1024;
    // From a request's first byte to the end of its head, then from there to the end of its body.
    std::chrono::milliseconds headTimeout{30'000};
    std::chrono::milliseconds bodyTimeout{300'000};
    // Longer than a client keeps an unused connection (Qt: two minutes), so that a client rarely
    // sends on a connection the service is closing.
    std::chrono::milliseconds idleTimeout{180'000};
};
