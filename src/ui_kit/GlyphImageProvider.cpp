#include "GlyphImageProvider.h"

#include "GlyphCatalog.h"
#include "GlyphRenderer.h"

#include <QUrl>
#include <QUrlQuery>

GlyphImageProvider::GlyphImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage GlyphImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype mark = id.indexOf(u'?');
    const QString name = QUrl::fromPercentEncoding(id.left(mark).toUtf8());
    // A raw "#" may arrive unencoded; QUrlQuery would not mind, QUrl would cut the query there.
    const QUrlQuery query(mark < 0 ? QString() : id.mid(mark + 1).replace(u'#', QStringLiteral("%23")));

    QColor color = QColor::fromString(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
    if (!color.isValid())
        color = Qt::white;
    bool ok = false;
    int weight = query.queryItemValue(QStringLiteral("weight")).toInt(&ok);
    if (!ok)
        weight = 400;

    QSize pixels = requestedSize;
    if (pixels.width() <= 0 && pixels.height() <= 0)
        pixels = QSize(24, 24);
    else if (pixels.width() <= 0)
        pixels.setWidth(pixels.height());
    else if (pixels.height() <= 0)
        pixels.setHeight(pixels.width());

    const QImage image = GlyphRenderer::render(name, pixels, color, weight);
    if (size)
        *size = image.size();
    return image;
}
