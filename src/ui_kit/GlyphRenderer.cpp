#include "GlyphRenderer.h"

#include "GlyphCatalog.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>

namespace GlyphRenderer {
namespace {

using GlyphCatalog::GlyphFill;

// Raw artwork, read once per file; rendering may run on image loader threads.
QByteArray artwork(const QString &file)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(file);
    if (it == cache.constEnd()) {
        QFile in(file);
        it = cache.insert(file, in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    }
    return *it;
}

struct SplitArtwork {
    QByteArray header; // up to and including the root element's start tag
    QList<QByteArray> shapes;
};

SplitArtwork split(const QByteArray &svg)
{
    SplitArtwork parts;
    const qsizetype root = svg.indexOf("<svg");
    const qsizetype rootEnd = root < 0 ? -1 : svg.indexOf('>', root);
    if (rootEnd < 0)
        return parts;
    parts.header = svg.left(rootEnd + 1);
    static const QRegularExpression shape(
        QStringLiteral(R"(<(path|circle|rect|line|polyline|polygon|ellipse)\b[^>]*/>)"));
    const QString body = QString::fromUtf8(svg.mid(rootEnd + 1));
    for (auto it = shape.globalMatch(body); it.hasNext();)
        parts.shapes.append(it.next().captured(0).toUtf8());
    return parts;
}

QByteArray compose(const SplitArtwork &parts, qsizetype from, qsizetype to)
{
    QByteArray svg = parts.header;
    for (qsizetype i = from; i < to && i < parts.shapes.size(); ++i)
        svg += '\n' + parts.shapes.at(i);
    return svg + "\n</svg>\n";
}

QByteArray styled(QByteArray svg, const QByteArray &colour, double stroke, bool filled)
{
    svg.replace("currentColor", colour);
    svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(stroke, 'f', 3) + '"');
    if (filled) {
        const qsizetype at = svg.indexOf("fill=\"none\"");
        if (at >= 0)
            svg.replace(at, 11, "fill=\"" + colour + '"');
    }
    return svg;
}

void paint(QPainter &painter, const QByteArray &svg, const QRectF &frame)
{
    QSvgRenderer renderer(svg);
    if (renderer.isValid())
        renderer.render(&painter, frame);
}

} // namespace

double strokeWidth(int weight, double pixels)
{
    const double forWeight = std::clamp(2.0 + (weight - 400) * 0.0025, 1.25, 3.0);
    // Keep hairline strokes at least about one device pixel wide at small sizes.
    const double minimum = pixels > 0 ? 1.1 * 24.0 / pixels : forWeight;
    return std::max(forWeight, std::min(minimum, 3.0));
}

QImage render(const QString &name, QSize pixelSize, const QColor &color, int weight)
{
    if (pixelSize.isEmpty())
        pixelSize = QSize(24, 24);
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    const GlyphCatalog::GlyphEntry entry = GlyphCatalog::entryFor(name);
    const QByteArray source = artwork(entry.file);
    if (source.isEmpty())
        return image;

    const QByteArray colour = color.name(QColor::HexRgb).toLatin1();
    const double stroke = strokeWidth(weight, std::min(pixelSize.width(), pixelSize.height()));
    const QRectF frame(QPointF(0, 0), QSizeF(pixelSize));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (entry.fill == GlyphFill::Knockout) {
        const SplitArtwork parts = split(source);
        paint(painter, styled(compose(parts, 0, 1), colour, stroke, true), frame);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        paint(painter, styled(compose(parts, 1, parts.shapes.size()), "#000000", stroke, false), frame);
    } else {
        paint(painter, styled(source, colour, stroke, entry.fill == GlyphFill::Filled), frame);
    }
    if (color.alphaF() < 1.0) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(frame, QColor(0, 0, 0, color.alpha()));
    }
    painter.end();
    return image;
}

} // namespace GlyphRenderer
