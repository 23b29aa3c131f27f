#include "UnavailablePushTokenProvider.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPushProvider, "vorla.push.provider")

void UnavailablePushTokenProvider::registerForRemoteNotifications()
{
    qCInfo(lcPushProvider, "This desktop offers no remote-push service; registration is unavailable.");
    QTimer::singleShot(0, this, &PushTokenProvider::registrationFailed);
}
