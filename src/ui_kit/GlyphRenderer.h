#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Paints one glyph of the catalogue into an image of the given pixel size, in `color`.
// `weight` (a QFont weight, 100…900) thickens or thins the strokes like a font weight does.
namespace GlyphRenderer {

QImage render(const QString &name, QSize pixelSize, const QColor &color, int weight = 400);

// Stroke width of the 24-unit artwork for a font weight at a rendered side of `pixels`.
double strokeWidth(int weight, double pixels);

} // namespace GlyphRenderer
