#pragma once

#include <QSize>
#include <QString>

// A top-level window of another application that can be recorded.
struct CaptureWindow
{
    quint32 id = 0; // X window id
    QString title;
    QSize size;     // pixels
};
