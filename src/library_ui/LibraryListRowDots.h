#pragma once

#include "LibraryRowPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The palette dots of a list row (`fields`' colours, 9 wide with 3 between), drawn as one
// picture: a list scrolling under the software renderer draws every row again each frame, and
// four round dots a row, each an antialiased rounded rectangle, took about a third of the
// frame. The picture is made once each time the row is handed a design
// with other colours; `colors` are the colours it shows.
class LibraryListRowDots : public LibraryRowPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors NOTIFY colorsChanged FINAL)

public:
    static constexpr qreal dotSize = 9;
    static constexpr qreal dotSpacing = 3;

    explicit LibraryListRowDots(QQuickItem *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }

    // The dots of `colors` at `ratio` device pixels per point.
    static QImage picture(const QList<QColor> &colors, qreal ratio);

Q_SIGNALS:
    void colorsChanged();

protected:
    void follow(const SampleRowFields *fields) override;
    QImage currentPicture(qreal ratio) const override { return picture(m_colors, ratio); }

private:
    QList<QColor> m_colors;
};
