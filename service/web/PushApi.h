#pragma once

#include "Caller.h"
#include "ServiceRequest.h"
#include "ServiceResponse.h"

#include <optional>

class ServiceDatabase;

// Reminder settings of a computer at /api/push. The service stores them; it delivers no
// pushes itself. A device is known by its id and proven by its secret, kept only as SHA-256.
namespace PushApi {

// `caller` is none when the request carried no valid session.
ServiceResponse handle(ServiceDatabase &db, const ServiceRequest &request, const std::optional<Caller> &caller);

} // namespace PushApi
