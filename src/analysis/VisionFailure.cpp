#include "VisionFailure.h"

#include "FailureMessage.h"

QString VisionFailure::message() const
{
    return failureMessage(reason);
}
