#include "ScreenRecorder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecording, "vorla.recording")

ScreenRecorder &ScreenRecorder::shared()
{
    static ScreenRecorder *const instance = new ScreenRecorder; // lives until exit
    return *instance;
}

void ScreenRecorder::open(const QString &surface)
{
    qCInfo(lcRecording, "Screen recording (from %s) is not available in this build yet.", qUtf8Printable(surface));
}
