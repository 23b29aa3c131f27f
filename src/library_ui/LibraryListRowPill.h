#pragma once

#include "LibraryRowPicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QtQml/qqmlregistration.h>

// The category pill of a list row (`fields`' category, `padding` either side of the text and
// `verticalPadding` above and below, in a capsule of `fillColor`), drawn as one picture: a
// list scrolling under the software renderer draws every row again each frame, and a rounded
// Rectangle with a Text in it was two nodes, the capsule alone four corner blits and three
// fills, which with the renderer's bookkeeping for each node cost about a third of the frame.
// The picture is made again only when the row is handed a design of another category, at the
// window's pixel ratio. The item is as large as a Rectangle around a Text would be: the text's
// advance plus the padding, its font's height rounded up plus the padding; empty without a
// category.
class LibraryListRowPill : public LibraryRowPicture
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged FINAL)

public:
    static constexpr qreal padding = 8;
    static constexpr qreal verticalPadding = 3;

    explicit LibraryListRowPill(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

    // The size of the pill of `text` in `font`, in points (empty for no text).
    static QSizeF pillSize(const QString &text, const QFont &font);
    // The pill of `text` at `ratio` device pixels per point (null for no text).
    static QImage picture(const QString &text, const QFont &font, const QColor &color, const QColor &fillColor,
                          qreal ratio);

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void fillColorChanged();

protected:
    void follow(const SampleRowFields *fields) override;
    QImage currentPicture(qreal ratio) const override { return picture(m_text, m_font, m_color, m_fillColor, ratio); }

private:
    void changed();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_fillColor = Qt::transparent;
};
