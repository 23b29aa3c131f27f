#include "GlyphSource.h"

#include "GlyphCatalog.h"
#include "GlyphImageProvider.h"

#include <QQmlEngine>
#include <QUrlQuery>

GlyphSource::GlyphSource() = default;

GlyphSource *GlyphSource::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    if (qmlEngine)
        installProvider(*qmlEngine);
    return new GlyphSource;
}

void GlyphSource::installProvider(QQmlEngine &engine)
{
    const QString id = QLatin1String(GlyphImageProvider::providerId);
    if (!engine.imageProvider(id))
        engine.addImageProvider(id, new GlyphImageProvider);
}

QUrl GlyphSource::makeUrl(const QString &name, const QColor &color, int weight)
{
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QLatin1String(GlyphImageProvider::providerId));
    url.setPath(u'/' + name);
    QUrlQuery query;
    const QColor valid = color.isValid() ? color : QColor(Qt::white);
    const QString hex = valid.name(valid.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    query.addQueryItem(QStringLiteral("color"), QString::fromLatin1(QUrl::toPercentEncoding(hex)));
    query.addQueryItem(QStringLiteral("weight"), QString::number(weight));
    url.setQuery(query);
    return url;
}

QUrl GlyphSource::url(const QString &name, const QColor &color, int weight) const
{
    return makeUrl(name, color, weight);
}

bool GlyphSource::isAsset(const QString &name) const
{
    return GlyphCatalog::isAssetGlyph(name);
}

int GlyphSource::assetFrameSide(qreal size) const
{
    return GlyphCatalog::assetFrameSide(size);
}

bool GlyphSource::isKnown(const QString &name) const
{
    return GlyphCatalog::entryFor(name).known;
}

QStringList GlyphSource::knownNames() const
{
    return GlyphCatalog::knownNames();
}
