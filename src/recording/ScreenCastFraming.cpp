#include "ScreenCastFraming.h"

#include "CaptureSizing.h"

CaptureTarget ScreenCastFraming::whole(CaptureTarget::Kind kind, ScreenCastSource source, const QSize &streamSize,
                                       qreal scale)
{
    source.frameSize = QSize();
    source.crop = QRect();
    const QSize output = streamSize.isEmpty() ? QSize() : CaptureSizing::pixelSize(QSizeF(streamSize), scale);
    return CaptureTarget::ofScreenCast(kind, source, output);
}

std::optional<CaptureTarget> ScreenCastFraming::area(ScreenCastSource source, const QRectF &area, const QRect &stream,
                                                     qreal scale)
{
    if (stream.isEmpty())
        return std::nullopt;
    const QRect frame(QPoint(0, 0), stream.size());
    // The overlay does not clip a drag to its screen; only the part on the monitor is recorded.
    const QRectF onStream = area.translated(-QPointF(stream.topLeft())).intersected(QRectF(frame));
    if (onStream.isEmpty())
        return std::nullopt;
    source.frameSize = (QSizeF(stream.size()) * scale).toSize();
    source.crop = CaptureSizing::rootPixels(onStream, frame, scale).intersected(QRect(QPoint(0, 0), source.frameSize));
    return CaptureTarget::ofScreenCast(CaptureTarget::Kind::area, source,
                                       CaptureSizing::pixelSize(onStream.size(), scale));
}
