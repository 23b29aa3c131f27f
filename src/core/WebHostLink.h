#pragma once

#include <QByteArray>
#include <QUrl>

// Links to pages and files on the service's web host. Every link the app opens, copies or shows
// from the web host is made here, so that each keeps the host's own scheme and port (http for
// the local service, https for the hosted one) and its base path.
namespace WebHostLink {

// The web host followed by `encodedPath` ("/product/mcp", "/ref/ana%20lima",
// "/mcp/activity?tab=feedback"): percent-encoded, starting with "/", a query allowed. Empty for
// a host that is not an absolute http or https address, or a link that does not parse.
QUrl page(const QUrl &webHost, const QByteArray &encodedPath);
// The same on the configured web host.
QUrl page(const QByteArray &encodedPath);

} // namespace WebHostLink
