#pragma once

#include <QUuid>
#include <optional>

// Lets one request of a kind run at a time. A caller that gets an id from begin() does the work
// and then calls finish() with that id; a caller that gets none does not start.
struct ProfileGenerationGate
{
    std::optional<QUuid> requestID;

    std::optional<QUuid> begin();
    void finish(const QUuid &id);
    bool isBusy() const { return requestID.has_value(); }
};
