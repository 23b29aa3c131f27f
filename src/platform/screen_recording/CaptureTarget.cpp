#include "CaptureTarget.h"

CaptureTarget CaptureTarget::region(Kind kind, const QRect &sourceRect, const QSize &outputSize)
{
    CaptureTarget target;
    target.kind = kind;
    target.sourceRect = sourceRect;
    target.outputSize = outputSize;
    return target;
}

CaptureTarget CaptureTarget::ofWindow(quint32 window, const QSize &outputSize)
{
    CaptureTarget target;
    target.kind = Kind::window;
    target.window = window;
    target.outputSize = outputSize;
    return target;
}

CaptureTarget CaptureTarget::ofScreenCast(Kind kind, const ScreenCastSource &source, const QSize &outputSize)
{
    CaptureTarget target;
    target.kind = kind;
    target.screenCast = source;
    target.outputSize = outputSize;
    return target;
}
