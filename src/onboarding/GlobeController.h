#pragma once

#include "GlobeMotion.h"
#include "GlobePlacement.h"
#include "GlobeTile.h"
#include "GlobeTileModel.h"
#include "TaskHandle.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <qqmlintegration.h>

#include "GlobeThumbnailLoader.h"

// The welcome globe: 30 design thumbnails on a turning sphere around the tongue. It lays the
// globe out in the view (radius min(0.38 · height, 0.4 · width), centre in the middle), turns
// it on every frame, follows drags and flings, and answers clicks: a front tile squishes (and
// the tongue wiggles with it), the tongue alone wiggles. The view draws what `tiles` and the
// counters say. When shown it starts with the pictures of the process and loads the trending
// thumbnails in the background; the task ends with the controller.
class GlobeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal radius READ radius NOTIFY layoutChanged)
    Q_PROPERTY(QPointF center READ center NOTIFY layoutChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(GlobeTileModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int pictureCount READ pictureCount NOTIFY picturesChanged)
    Q_PROPERTY(int tongueTaps READ tongueTaps NOTIFY tongueTapsChanged)

public:
    static constexpr double tapSlop = 6;
    static constexpr double tapDepthFloor = -0.2;
    static constexpr double tongueTileDepth = 0.2;
    static constexpr double tongueRadiusFactor = 0.4;
    // How far ahead a release's velocity carries the pointer to its predicted resting place.
    static constexpr double flingLookAhead = 0.2;

    explicit GlobeController(QObject *parent = nullptr);
    ~GlobeController() override;

    qreal viewWidth() const { return m_size.width(); }
    void setViewWidth(qreal width);
    qreal viewHeight() const { return m_size.height(); }
    void setViewHeight(qreal height);
    qreal radius() const;
    QPointF center() const;
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    GlobeTileModel *tiles() { return &m_tiles; }
    int pictureCount() const { return int(m_images.size()); }
    int tongueTaps() const { return m_tongueTaps; }
    Q_INVOKABLE int squishes(int tileID) const { return m_squishes.value(tileID); }

    GlobeMotion &motion() { return m_motion; }
    const QList<QImage> &images() const { return m_images; }
    // Replaces the pictures; the tiles follow.
    void setImages(QList<QImage> images);
    // The loader of the pictures (the process's unless set before `appear`).
    void setLoader(GlobeThumbnailLoader *loader) { m_loader = loader; }

    // Where every tile shows for the current orientation, in tile order.
    QList<GlobePlacement> placements() const;

    // The view came on screen: with reduce motion the globe stands still; the pictures load.
    Q_INVOKABLE void appear();
    // One frame at `seconds` on a steady clock: the motion steps, the tiles move.
    Q_INVOKABLE void step(double seconds);
    // One frame now (the view's frame schedule).
    Q_INVOKABLE void frame();
    Q_INVOKABLE void dragChanged(qreal translationX, qreal translationY);
    // The release at `location` moving at `velocity` points per second.
    Q_INVOKABLE void dragEnded(QPointF location, QPointF velocity);
    // A click at `location` in view coordinates.
    Q_INVOKABLE void tap(QPointF location);

Q_SIGNALS:
    void layoutChanged();
    void reduceMotionChanged();
    void picturesChanged();
    void tongueTapsChanged();

private:
    void relayout();
    void placeTiles();
    void squish(int tileID);
    void wiggle();
    static QCoro::Task<> loadPictures(QPointer<GlobeController> self, QPointer<GlobeThumbnailLoader> loader,
                                      CancelToken cancel);

    QSizeF m_size;
    bool m_reduceMotion = false;
    GlobeMotion m_motion;
    QList<QImage> m_images;
    GlobeTileModel m_tiles;
    int m_tongueTaps = 0;
    QHash<int, int> m_squishes;
    QPointer<GlobeThumbnailLoader> m_loader;
    TaskHandle m_load;
    bool m_appeared = false;
    QElapsedTimer m_frameClock;
};
