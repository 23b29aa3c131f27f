#pragma once

#include "NetworkPathMonitor.h"

// A path monitor the test drives: report() delivers a path update like the system would.
class FakeNetworkPathMonitor final : public NetworkPathMonitor
{
    Q_OBJECT

public:
    void start() override { started = true; }
    void cancel() override { cancelled = true; }
    void report(bool satisfied) { Q_EMIT pathUpdated(satisfied); }

    bool started = false;
    bool cancelled = false;
};
