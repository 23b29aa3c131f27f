#pragma once

#include <QQuickImageProvider>

// Serves "image://glyph/<name>?color=#rrggbb&weight=<100…900>": the glyph `name` rendered
// at the requested size and tinted in one pass, so a tinted icon costs no effect item.
class GlyphImageProvider : public QQuickImageProvider
{
public:
    static constexpr auto providerId = "glyph";

    GlyphImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
