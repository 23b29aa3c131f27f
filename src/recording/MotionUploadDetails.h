#pragma once

#include <QString>

// What the user told the trim sheet about a clip.
struct MotionUploadDetails
{
    QString name;
    QString source;      // the app or website the clip shows
    QString platform;    // the platform key of that app
    QString workType;    // the kind of work shown
    QString destination; // where it goes; only "inspiration" may be public
    bool isPublic = false;
};
