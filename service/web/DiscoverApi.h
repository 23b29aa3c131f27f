#pragma once

#include "ServiceRequest.h"
#include "ServiceResponse.h"

class ServiceDatabase;

// The public design search and the similar designs of the web API; both anonymous.
namespace DiscoverApi {

// POST /api/discover/search {"sort", "offset", "limit", "q", "filters": {"media": "motion"}}
// → {"samples": [design], "hasMore", "people": [person]}.
ServiceResponse search(ServiceDatabase &db, const ServiceRequest &request);
// GET /api/samples/<id>/similar → {"samples": [design], "more_by_author": [design]}: the
// public designs nearest in palette, and the author's other public designs (none while the
// author's profile is private).
ServiceResponse similar(ServiceDatabase &db, const QString &id);

} // namespace DiscoverApi
