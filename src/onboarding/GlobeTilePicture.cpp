#include "GlobeTilePicture.h"

GlobeTilePicture::GlobeTilePicture(QQuickItem *parent)
    : RoundedImageItem(parent)
{
}

void GlobeTilePicture::setPicture(const QImage &picture)
{
    if (picture.cacheKey() == image().cacheKey())
        return;
    setImage(picture);
    Q_EMIT pictureChanged();
}
