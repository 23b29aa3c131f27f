#pragma once

#include <QString>

// A video capture input (a phone's screen behind a capture adapter shows up as one).
struct CaptureDevice
{
    QString id;    // stable while connected
    QString name;  // what the system calls it
    QString model; // a model identifier when the system has one

    friend bool operator==(const CaptureDevice &, const CaptureDevice &) = default;
};
