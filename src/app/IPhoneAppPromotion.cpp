#include "IPhoneAppPromotion.h"

#include "Analytics.h"
#include "ServiceEndpoints.h"
#include "UrlOpener.h"

IPhoneAppPromotion::IPhoneAppPromotion(QObject *parent)
    : QObject(parent)
{
}

QUrl IPhoneAppPromotion::appStoreURL()
{
    return ServiceEndpoints::current().companionAppStoreURL;
}

void IPhoneAppPromotion::openAppStore()
{
    Analytics::track(AnalyticsEvent::downloadAppClicked, {{QStringLiteral("app"), QStringLiteral("iphone")},
                                                          {QStringLiteral("surface"), QLatin1String(qrCardSurface)}});
    UrlOpener::shared()->open(appStoreURL());
}
