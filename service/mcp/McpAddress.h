#pragma once

#include "ServiceRequest.h"

#include <QUrl>

// The service's address as a local client reached it: "localhost", "127.0.0.1" and "[::1]"
// name the same service, and a client compares the addresses it is given with the one it
// used. Any other Host header (a rebound DNS name) gets the service's own address.
namespace McpAddress {

bool isLoopbackHost(const QString &host);
QUrl base(const ServiceRequest &request, const QUrl &serviceUrl);

} // namespace McpAddress
