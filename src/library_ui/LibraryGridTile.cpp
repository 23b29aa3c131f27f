#include "LibraryGridTile.h"

LibraryGridTile::LibraryGridTile(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void LibraryGridTile::setSample(const Sample &sample)
{
    if (m_sample == sample)
        return;
    m_sample = sample;
    Q_EMIT sampleChanged();
}

void LibraryGridTile::setTileIndex(int tileIndex)
{
    if (m_tileIndex == tileIndex)
        return;
    m_tileIndex = tileIndex;
    setObjectName(tileIndex >= 0 ? QStringLiteral("libraryTile-%1").arg(tileIndex) : QString());
    Q_EMIT tileIndexChanged();
}
