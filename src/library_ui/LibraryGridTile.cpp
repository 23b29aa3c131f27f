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
