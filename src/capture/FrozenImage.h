#pragma once

#include "RoundedImageItem.h"

// Draws an image held in memory (a frozen screen) stretched over the item's bounds.
class FrozenImage : public RoundedImageItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setFrozenImage NOTIFY imageChanged)

public:
    explicit FrozenImage(QQuickItem *parent = nullptr);

    void setFrozenImage(const QImage &image);

Q_SIGNALS:
    void imageChanged();
};
