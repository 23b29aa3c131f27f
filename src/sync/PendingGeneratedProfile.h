#pragma once

#include "VorlaExportConfig.h"
#include "VorlaProfile.h"

#include <QUuid>

// A generated profile that could not be saved to the account, kept with the export settings it
// was made with and the user it belongs to, so that the save can be retried without
// generating it again.
struct PendingGeneratedProfile
{
    VorlaProfile profile;
    VorlaExportConfig config;
    QUuid userID;
};
