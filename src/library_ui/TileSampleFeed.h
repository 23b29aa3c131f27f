#pragma once

#include "LibraryGridTile.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class CloudSampleImageLoader;

// Hands the design a grid tile or a list row shows to the image of the card or row in it, in
// C++: the tile's `sample` (which the view writes from its model, for each design a reused tile
// is given) goes to `image` now and each time it changes. A binding doing the same makes a
// JavaScript object for every design it reads, and a grid or list scrolled through thousands of
// designs had the engine collect that garbage during the scroll, in a frame of its own.
class TileSampleFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryGridTile *tile READ tile WRITE setTile NOTIFY tileChanged FINAL)
    Q_PROPERTY(CloudSampleImageLoader *image READ image WRITE setImage NOTIFY imageChanged FINAL)

public:
    explicit TileSampleFeed(QObject *parent = nullptr);

    LibraryGridTile *tile() const;
    void setTile(LibraryGridTile *tile);
    CloudSampleImageLoader *image() const;
    void setImage(CloudSampleImageLoader *image);

Q_SIGNALS:
    void tileChanged();
    void imageChanged();

private:
    void feed();

    QPointer<LibraryGridTile> m_tile;
    QMetaObject::Connection m_connection;
    QPointer<CloudSampleImageLoader> m_image;
};
