#include "McpAddress.h"

namespace McpAddress {

bool isLoopbackHost(const QString &host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host == QLatin1String("[::1]");
}

QUrl base(const ServiceRequest &request, const QUrl &serviceUrl)
{
    QUrl url = serviceUrl;
    const QUrl asked(QStringLiteral("http://") + QString::fromLatin1(request.header("host")));
    if (asked.isValid() && isLoopbackHost(asked.host()) && asked.port() == serviceUrl.port())
        url.setHost(asked.host());
    url.setPath({});
    return url;
}

} // namespace McpAddress
