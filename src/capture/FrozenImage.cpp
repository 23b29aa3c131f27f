#include "FrozenImage.h"

FrozenImage::FrozenImage(QQuickItem *parent)
    : RoundedImageItem(parent)
{
    setFillMode(Stretch);
}

void FrozenImage::setFrozenImage(const QImage &image)
{
    if (image.cacheKey() == this->image().cacheKey())
        return;
    setImage(image);
    Q_EMIT imageChanged();
}
