#include "GlobeController.h"

#include "GlobeGeometry.h"
#include "GlobeThumbnailLoader.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>

GlobeController::GlobeController(QObject *parent)
    : QObject(parent)
{
}

GlobeController::~GlobeController()
{
    m_load.cancel();
}

void GlobeController::setViewWidth(qreal width)
{
    if (m_size.width() == width)
        return;
    m_size.setWidth(width);
    relayout();
}

void GlobeController::setViewHeight(qreal height)
{
    if (m_size.height() == height)
        return;
    m_size.setHeight(height);
    relayout();
}

qreal GlobeController::radius() const
{
    return std::max(0.0, std::min(0.38 * m_size.height(), 0.4 * m_size.width()));
}

QPointF GlobeController::center() const
{
    return {m_size.width() / 2, m_size.height() / 2};
}

void GlobeController::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void GlobeController::setImages(QList<QImage> images)
{
    m_images = std::move(images);
    m_tiles.setTiles(GlobeThumbnailLoader::makeTiles(m_images), radius());
    for (auto it = m_squishes.cbegin(); it != m_squishes.cend(); ++it)
        m_tiles.setSquishes(it.key(), it.value());
    placeTiles();
    Q_EMIT picturesChanged();
}

void GlobeController::relayout()
{
    m_tiles.setRadius(radius());
    placeTiles();
    Q_EMIT layoutChanged();
}

QList<GlobePlacement> GlobeController::placements() const
{
    QList<GlobePlacement> placed;
    placed.reserve(m_tiles.tiles().size());
    const double r = radius();
    const QPointF c = center();
    for (const GlobeTile &tile : m_tiles.tiles())
        placed.append(GlobeGeometry::placement(tile.anchor, tile.image.size(), r, c, m_motion.orientation()));
    return placed;
}

void GlobeController::placeTiles()
{
    m_tiles.place(placements());
}

void GlobeController::appear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_reduceMotion)
        m_motion.setVelocity({});
    const QPointer<GlobeController> self(this);
    const QPointer<GlobeThumbnailLoader> loader(m_loader ? m_loader.data() : &GlobeThumbnailLoader::shared());
    m_load = TaskHandle::start([self, loader](CancelToken cancel) { return loadPictures(self, loader, cancel); });
}

QCoro::Task<> GlobeController::loadPictures(QPointer<GlobeController> self, QPointer<GlobeThumbnailLoader> loader,
                                            CancelToken cancel)
{
    if (!loader)
        co_return;
    QCoro::Task<QList<QImage>> starting = loader->initialImages();
    QList<QImage> initial = co_await std::move(starting);
    if (!self || cancel.isCancelled())
        co_return;
    if (self->m_images.isEmpty())
        self->setImages(std::move(initial));
    if (!loader)
        co_return;
    QCoro::Task<std::optional<QList<QImage>>> loading = loader->loadTrendingImages(cancel);
    std::optional<QList<QImage>> loaded = co_await std::move(loading);
    if (!self || cancel.isCancelled() || !loaded)
        co_return;
    self->setImages(std::move(*loaded));
}

void GlobeController::step(double seconds)
{
    m_motion.step(seconds, m_reduceMotion);
    placeTiles();
}

void GlobeController::frame()
{
    if (!m_frameClock.isValid())
        m_frameClock.start();
    step(double(m_frameClock.nsecsElapsed()) / 1e9);
}

void GlobeController::dragChanged(qreal translationX, qreal translationY)
{
    const double r = radius();
    if (r <= 0)
        return;
    m_motion.dragChanged(QPointF(translationX, translationY), r);
    placeTiles();
}

void GlobeController::dragEnded(QPointF location, QPointF velocity)
{
    const double r = radius();
    if (r <= 0)
        return;
    m_motion.dragEnded(location, location + velocity * flingLookAhead, r, m_reduceMotion);
}

void GlobeController::tap(QPointF location)
{
    if (m_reduceMotion)
        return;
    const QList<GlobePlacement> placed = placements();
    int hit = -1;
    for (int i = 0; i < placed.size(); ++i) {
        const GlobePlacement &p = placed.at(i);
        if (!(p.depth > tapDepthFloor))
            continue;
        QRectF area(p.center - QPointF(p.size.width() / 2, p.size.height() / 2), p.size);
        if (!area.adjusted(-tapSlop, -tapSlop, tapSlop, tapSlop).contains(location))
            continue;
        if (hit < 0 || p.depth > placed.at(hit).depth)
            hit = i;
    }
    const bool onTongue = QLineF(location, center()).length() < tongueRadiusFactor * radius();
    if (hit >= 0 && !(onTongue && placed.at(hit).depth < tongueTileDepth)) {
        squish(m_tiles.tiles().at(hit).id);
        wiggle();
    } else if (onTongue) {
        wiggle();
    }
}

void GlobeController::squish(int tileID)
{
    const int count = m_squishes.value(tileID) + 1;
    m_squishes.insert(tileID, count);
    m_tiles.setSquishes(tileID, count);
}

void GlobeController::wiggle()
{
    ++m_tongueTaps;
    Q_EMIT tongueTapsChanged();
}
