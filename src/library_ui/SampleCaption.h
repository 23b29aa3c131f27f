#pragma once

#include "DesignTileFace.h"
#include "SampleImageFollower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The caption of the design an image shows, for its card: `title` is its name, `subtitle` its
// category and age ("Cards · 2 days ago"; either alone when the other is not known), both also
// written into the tile's `face`, and `isFavorite` its mark. Made and written here from the
// image's design, so that a grid handing a reused card another design evaluates no JavaScript
// for its caption: each read of a design or a text in a binding makes a JavaScript object, and
// a grid scrolled through thousands of designs had the engine collect its garbage every few
// seconds, in a frame of its own.
class SampleCaption : public SampleImageFollower
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DesignTileFace *face READ face WRITE setFace NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged FINAL)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged FINAL)

public:
    explicit SampleCaption(QObject *parent = nullptr);

    DesignTileFace *face() const;
    void setFace(DesignTileFace *face);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    bool isFavorite() const { return m_isFavorite; }

Q_SIGNALS:
    void faceChanged();
    void titleChanged();
    void subtitleChanged();
    void isFavoriteChanged();

protected:
    void show(const Sample &sample) override;

private:
    QPointer<DesignTileFace> m_face;
    QString m_title;
    QString m_subtitle;
    bool m_isFavorite = false;
};
