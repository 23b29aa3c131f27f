#include "TileSampleFeed.h"

#include "CloudSampleImageLoader.h"

TileSampleFeed::TileSampleFeed(QObject *parent)
    : QObject(parent)
{
}

LibraryGridTile *TileSampleFeed::tile() const
{
    return m_tile;
}

void TileSampleFeed::setTile(LibraryGridTile *tile)
{
    if (m_tile == tile)
        return;
    disconnect(m_connection);
    m_tile = tile;
    if (tile)
        m_connection = connect(tile, &LibraryGridTile::sampleChanged, this, &TileSampleFeed::feed);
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
    if (m_image && m_tile)
        m_image->setSample(m_tile->sample());
}
