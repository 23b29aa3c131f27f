#pragma once

#include <QString>

// Why a capture did not start or broke off: a domain and a code for the analytics, and the
// sentence the user reads.
struct CaptureError
{
    enum Code {
        // The user turned the capture down in the system's own prompt (no such prompt on X11).
        userDeclined = -3801,
        captureProgramFailed = 1,
        deviceFailed = 2,
        recordingIncomplete = 3,
    };

    static constexpr auto captureDomain = "VorlaScreenCapture";
    static constexpr auto deviceDomain = "VorlaDeviceCapture";

    QString domain;
    int code = 0;
    QString message;
};
