#include "TileSampleFeed.h"

#include "CloudSampleImageLoader.h"

TileSampleFeed::TileSampleFeed(QObject *parent)
    : QObject(parent)
{
}

void TileSampleFeed::setTile(QObject *tile)
{
    if (m_tile == tile)
        return;
    disconnect(m_connection);
    m_tile = tile;
    m_sample = {};
    if (tile) {
        const QMetaObject *type = tile->metaObject();
        const int index = type->indexOfProperty("sample");
        if (index >= 0)
            m_sample = type->property(index);
        if (m_sample.hasNotifySignal()) {
            const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSlot("feed()"));
            m_connection = connect(tile, m_sample.notifySignal(), this, changed);
        }
    }
    Q_EMIT tileChanged();
    feed();
}

CloudSampleImageLoader *TileSampleFeed::image() const
{
    return m_image;
}

void TileSampleFeed::setImage(CloudSampleImageLoader *image)
{
    if (m_image == image)
        return;
    m_image = image;
    Q_EMIT imageChanged();
    feed();
}

void TileSampleFeed::feed()
{
    if (m_image && m_tile && m_sample.isValid())
        m_image->setSample(m_sample.read(m_tile).value<Sample>());
}
