#include "SoftwareUpdater.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpdater, "vorla.updater")

SoftwareUpdater::SoftwareUpdater(QObject *parent)
    : QObject(parent)
{
}

void SoftwareUpdater::checkForUpdates()
{
    if (!m_canCheckForUpdates)
        qCInfo(lcUpdater, "Update checks are not available in this build yet.");
}
