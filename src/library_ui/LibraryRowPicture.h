#pragma once

#include "SampleRowFields.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A part of a list row that follows the design its row shows (`fields`) and draws itself as
// one picture, made again only when what it shows changes, at the window's pixel ratio: a list
// scrolling under the software renderer draws every row again each frame, and one ready
// picture costs a copy where its shapes and text would each be drawn anew. The picture is
// shown at exactly its size in pixels, unscaled.
class LibraryRowPicture : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(SampleRowFields *fields READ fields WRITE setFields NOTIFY fieldsChanged FINAL)

public:
    explicit LibraryRowPicture(QQuickItem *parent = nullptr);

    SampleRowFields *fields() const;
    void setFields(SampleRowFields *fields);

Q_SIGNALS:
    void fieldsChanged();

protected:
    // Reads what it shows from `fields` (null when it has none) after they change.
    virtual void follow(const SampleRowFields *fields) = 0;
    // The picture at `ratio` device pixels per point; a null picture shows nothing.
    virtual QImage currentPicture(qreal ratio) const = 0;
    // The picture is made again for the next frame.
    void pictureChanged();

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void followFields();

    QPointer<SampleRowFields> m_fields;
    QMetaObject::Connection m_connection;
    bool m_pictureDirty = true;
};
