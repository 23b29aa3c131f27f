#pragma once

#include <QString>

// How a capture child ended: whether it closed its movie cleanly, and otherwise a short reason
// a person can read (the program's last error line, cut).
struct CaptureExit
{
    bool clean = false;
    QString reason;
};
