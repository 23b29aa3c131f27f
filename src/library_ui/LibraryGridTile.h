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

public:
    explicit LibraryGridTile(QQuickItem *parent = nullptr);

    const Sample &sample() const { return m_sample; }
    void setSample(const Sample &sample);

Q_SIGNALS:
    void sampleChanged();

private:
    Sample m_sample;
};
