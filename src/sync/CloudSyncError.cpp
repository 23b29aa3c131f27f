#include "CloudSyncError.h"

#include <QCoreApplication>

QString message(CloudSyncError error)
{
    switch (error) {
    case CloudSyncError::notSignedIn:
        return QCoreApplication::translate("CloudSync", "Sign in to sync your library.");
    }
    return {};
}
