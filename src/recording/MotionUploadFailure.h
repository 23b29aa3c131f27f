#pragma once

#include <QString>

#include <optional>

// The error value of a motion upload and of the motion web API: `message` is the sentence the
// caller shows; `code` is the web API's machine-readable code when the service sent one
// (failures raised in the app have none).
struct MotionUploadFailure
{
    QString message;
    std::optional<QString> code;

    static QString unreadableClip() { return QStringLiteral("This clip couldn’t be read."); }
    static QString clipTooLarge() { return QStringLiteral("Clips need to be under 100 MB. Try a shorter selection."); }
    static QString unavailable() { return QStringLiteral("Upload unavailable."); }
    static QString startFailed() { return QStringLiteral("Couldn’t start the upload. Try again."); }
    static QString interrupted()
    {
        return QStringLiteral("The upload was interrupted. Check your connection and try again.");
    }
    static QString genericProblem() { return QStringLiteral("Couldn’t upload your video. Please try again."); }
    static QString switchedOff()
    {
        return QStringLiteral("Uploading video from the desktop app isn’t switched on yet. Save the clip to Videos for "
                              "now.");
    }
    static QString processingFailed() { return QStringLiteral("Video processing failed. Try a fresh recording."); }
    static QString analysisFailed() { return QStringLiteral("Video analysis failed, but your video is saved."); }
    static QString stillProcessing()
    {
        return QStringLiteral("Your video is still processing. It’ll appear in your library when it’s ready.");
    }

    friend bool operator==(const MotionUploadFailure &, const MotionUploadFailure &) = default;
};
