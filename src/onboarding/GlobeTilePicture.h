#pragma once

#include "RoundedImageItem.h"

#include <QImage>
#include <qqmlintegration.h>

// A picture the welcome globe already holds, drawn like the kit's image views (cropped to fill,
// corners cut on the CPU once per picture and size).
class GlobeTilePicture : public RoundedImageItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage picture READ picture WRITE setPicture NOTIFY pictureChanged)

public:
    explicit GlobeTilePicture(QQuickItem *parent = nullptr);

    QImage picture() const { return image(); }
    void setPicture(const QImage &picture);

Q_SIGNALS:
    void pictureChanged();
};
