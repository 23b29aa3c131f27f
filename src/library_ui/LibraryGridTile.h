#pragma once

#include "Sample.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A tile of the library's grid or a row of its list, holding the own design it shows (an empty
// one for a save): the view writes `sample` from its model for each design a reused tile is
// given (a ListView as the delegate's required property), and the parts that follow the
// design (TileSampleFeed) connect to it by type.
class LibraryGridTile : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Sample sample READ sample WRITE setSample NOTIFY sampleChanged FINAL)
    // The tile's place in the grid's list (-1: none, as in a ListView's row); the tile is named
    // after it ("libraryTile-3"), here rather than in a binding, which would make a string of the
    // engine's for each design a reused tile is given.
    Q_PROPERTY(int tileIndex READ tileIndex WRITE setTileIndex NOTIFY tileIndexChanged FINAL)

public:
    explicit LibraryGridTile(QQuickItem *parent = nullptr);

    const Sample &sample() const { return m_sample; }
    void setSample(const Sample &sample);
    int tileIndex() const { return m_tileIndex; }
    void setTileIndex(int tileIndex);

Q_SIGNALS:
    void sampleChanged();
    void tileIndexChanged();

private:
    Sample m_sample;
    int m_tileIndex = -1;
};
