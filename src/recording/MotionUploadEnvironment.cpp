#include "MotionUploadEnvironment.h"

#include "AuthClient.h"
#include "Clock.h"
#include "ServiceEndpoints.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace {

QCoro::Task<std::optional<QString>> signedOut()
{
    co_return QString();
}

} // namespace

QUrl MotionUploadEnvironment::storageOriginFor(const ServiceEndpoints &endpoints)
{
    if (endpoints.backendStorageURL.isValid() && !endpoints.backendStorageURL.host().isEmpty())
        return endpoints.backendStorageURL.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                                    | QUrl::RemoveUserInfo);
    const QUrl project = endpoints.backendProjectURL;
    if (!project.isValid() || project.host().isEmpty())
        return {};
    QUrl origin = project.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    const QString host = project.host();
    const QString projectSuffix = endpoints.backendProjectDomainSuffix;
    if (!projectSuffix.isEmpty() && host.endsWith(projectSuffix, Qt::CaseInsensitive))
        origin.setHost(host.left(host.size() - projectSuffix.size()) + endpoints.backendStorageDomainSuffix);
    return origin.isValid() && !origin.host().isEmpty() ? origin : QUrl();
}

MotionUploadEnvironment MotionUploadEnvironment::standard(AuthClient *auth)
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    MotionUploadEnvironment environment;
    environment.network = shared;
    environment.webHost = endpoints.webHost;
    environment.storageOrigin = storageOriginFor(endpoints);
    environment.anonKey = endpoints.backendAnonKey;
    QPointer<AuthClient> session(auth);
    environment.accessToken = [session]() { return session ? session->accessToken() : signedOut(); };
    environment.clock = Clock::system();
    return environment;
}
