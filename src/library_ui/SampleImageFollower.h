#pragma once

#include "Sample.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class CloudSampleImageLoader;

// Follows the design an image shows: each time `image` is set, or its design changes, it calls
// show() with that design (an empty one without an image). Gives the parts a card or row reads
// as plain properties one place to follow the image a reused delegate is handed.
class SampleImageFollower : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(CloudSampleImageLoader *image READ image WRITE setImage NOTIFY imageChanged FINAL)

public:
    CloudSampleImageLoader *image() const;
    void setImage(CloudSampleImageLoader *image);

Q_SIGNALS:
    void imageChanged();

protected:
    explicit SampleImageFollower(QObject *parent = nullptr);
    // The design the image shows now, or an empty one.
    virtual void show(const Sample &sample) = 0;

private:
    void follow();

    QPointer<CloudSampleImageLoader> m_image;
    QMetaObject::Connection m_connection;
};
