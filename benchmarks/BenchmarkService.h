#pragma once

#include "LocalService.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// A local service on a folder of its own for one benchmark run, with quick password hashing so
// that signing up does not dominate what is measured. Null when the service did not start.
inline std::unique_ptr<LocalService> startBenchmarkService(const QTemporaryDir &dir)
{
    ServiceOptions options;
    options.dataDir = dir.path();
    options.passwordIterations = 1000;
    auto service = std::make_unique<LocalService>(options);
    if (!service->start()) {
        std::fprintf(stderr, "the service did not start\n");
        return nullptr;
    }
    return service;
}
