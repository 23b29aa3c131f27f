#pragma once

#include "SampleRowFields.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The palette dots of a list row (`fields`' colours, 9 wide with 3 between), drawn as one
// picture: a list scrolling under the software renderer draws every row again each frame, and
// four round dots a row, each an antialiased rounded rectangle, took about a third of the
// frame. The picture is made once each time the row is handed a design
// with other colours; `colors` are the colours it shows.
class LibraryListRowDots : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SampleRowFields *fields READ fields WRITE setFields NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QList<QColor> colors READ colors NOTIFY colorsChanged FINAL)

public:
    static constexpr qreal dotSize = 9;
    static constexpr qreal dotSpacing = 3;

    explicit LibraryListRowDots(QQuickItem *parent = nullptr);

    SampleRowFields *fields() const;
    void setFields(SampleRowFields *fields);
    QList<QColor> colors() const { return m_colors; }

    // The dots of `colors` at `ratio` device pixels per point.
    static QImage picture(const QList<QColor> &colors, qreal ratio);

Q_SIGNALS:
    void fieldsChanged();
    void colorsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void follow();

    QPointer<SampleRowFields> m_fields;
    QMetaObject::Connection m_connection;
    QList<QColor> m_colors;
    bool m_pictureDirty = true;
};
