#include "CloudSampleImageLoader.h"

#include "ScreenshotCacheService.h"

#include <QPointer>

namespace {

QPointer<ScreenshotCacheService> &injectedCache()
{
    static QPointer<ScreenshotCacheService> cache;
    return cache;
}

ScreenshotCacheService &cache()
{
    ScreenshotCacheService *injected = injectedCache();
    return injected ? *injected : ScreenshotCacheService::shared();
}

} // namespace

CloudSampleImageLoader::CloudSampleImageLoader(QQuickItem *parent)
    : RoundedImageItem(parent)
{
}

void CloudSampleImageLoader::setCache(ScreenshotCacheService *cache)
{
    injectedCache() = cache;
}

void CloudSampleImageLoader::setSample(const Sample &sample)
{
    if (sample == m_sample)
        return;
    const bool otherDesign = sample.id != m_sample.id;
    const bool otherPath = sample.screenshotPath != m_sample.screenshotPath;
    m_sample = sample;
    Q_EMIT sampleChanged();
    if (otherDesign)
        setState({}, false);
    if (otherDesign || otherPath)
        start();
}

void CloudSampleImageLoader::setMaxPixelSize(int size)
{
    size = qMax(0, size);
    if (size == m_maxPixelSize)
        return;
    m_maxPixelSize = size;
    Q_EMIT maxPixelSizeChanged();
    start();
}

CloudSampleImageLoader::Phase CloudSampleImageLoader::phase() const
{
    if (!image().isNull())
        return Loaded;
    if (m_failed)
        return Failed;
    return m_sample.hasScreenshot() ? Waiting : NoScreenshot;
}

void CloudSampleImageLoader::retry()
{
    setState({}, false);
    start();
}

void CloudSampleImageLoader::componentComplete()
{
    RoundedImageItem::componentComplete();
    start();
}

void CloudSampleImageLoader::start()
{
    if (!isComponentComplete())
        return;
    const quint64 generation = ++m_generation;
    setState(image(), false);
    // Without a path there is nothing the cache could give, and nothing to retry.
    if (!m_sample.hasScreenshot()) {
        setLoading(false);
        return;
    }
    setLoading(true);
    load(generation, m_sample.id, m_sample.screenshotPath, m_maxPixelSize);
}

QCoro::Task<> CloudSampleImageLoader::load(quint64 generation, QUuid sampleId, std::optional<QString> path,
                                           int maxPixelSize)
{
    QPointer<CloudSampleImageLoader> self(this);
    QCoro::Task<std::optional<QImage>> request = maxPixelSize > 0 ? cache().thumbnail(sampleId, path, maxPixelSize)
                                                                  : cache().image(sampleId, path);
    const std::optional<QImage> loaded = co_await std::move(request);
    if (!self || self->m_generation != generation)
        co_return;
    self->setLoading(false);
    if (loaded)
        self->setState(*loaded, false);
    else
        self->setState(self->image(), true);
}

void CloudSampleImageLoader::setState(const QImage &picture, bool failed)
{
    const Phase before = phase();
    const QSize sizeBefore = sourceSize();
    if (picture.cacheKey() != image().cacheKey())
        setImage(picture);
    m_failed = failed;
    if (phase() != before || sourceSize() != sizeBefore)
        Q_EMIT phaseChanged();
}

void CloudSampleImageLoader::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}
