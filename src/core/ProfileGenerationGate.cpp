#include "ProfileGenerationGate.h"

std::optional<QUuid> ProfileGenerationGate::begin()
{
    if (requestID)
        return std::nullopt;
    requestID = QUuid::createUuid();
    return requestID;
}

void ProfileGenerationGate::finish(const QUuid &id)
{
    if (requestID == id)
        requestID.reset();
}
