#include "JudgmentCanvasImage.h"

#include "StorageImageLoader.h"

JudgmentCanvasImage::JudgmentCanvasImage(QQuickItem *parent)
    : RoundedImageItem(parent)
{
}

JudgmentCanvasImage::~JudgmentCanvasImage()
{
    m_cancel.cancel();
}

void JudgmentCanvasImage::setDesignID(const QString &id)
{
    if (id == m_designID)
        return;
    m_designID = id;
    Q_EMIT designIDChanged();
    reload();
}

void JudgmentCanvasImage::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    reload();
}

void JudgmentCanvasImage::setAttempt(int attempt)
{
    if (attempt == m_attempt)
        return;
    m_attempt = attempt;
    Q_EMIT attemptChanged();
    Q_EMIT designIDChanged();
    reload();
}

QString JudgmentCanvasImage::loadKey() const
{
    return QStringLiteral("%1-%2").arg(m_designID).arg(m_attempt);
}

void JudgmentCanvasImage::setLoader(StorageImageLoader *loader)
{
    m_loader = loader;
}

void JudgmentCanvasImage::componentComplete()
{
    RoundedImageItem::componentComplete();
    reload();
}

void JudgmentCanvasImage::reload()
{
    if (!isComponentComplete())
        return;
    const QString key = loadKey() + QLatin1Char('|') + m_url.toString();
    if (key == m_runningKey)
        return;
    m_cancel.cancel();
    m_cancel = CancelToken::create();
    m_runningKey = key;
    setState(QImage(), false, false);
    if (m_url.isEmpty()) {
        setState(QImage(), false, true);
        return;
    }
    StorageImageLoader *loader = m_loader ? m_loader.data() : &StorageImageLoader::shared();
    load(this, loader, m_url, key, m_cancel);
}

QCoro::Task<> JudgmentCanvasImage::load(QPointer<JudgmentCanvasImage> self, QPointer<StorageImageLoader> loader, QUrl url,
                                        QString key, CancelToken cancel)
{
    QCoro::Task<StorageImageResult> loading = loader->image(url, std::nullopt, cancel);
    const StorageImageResult result = co_await std::move(loading);
    if (!self || cancel.isCancelled() || self->m_runningKey != key)
        co_return; // a later load owns the canvas now
    if (result && !result->isNull() && result->width() > 0 && result->height() > 0) {
        self->setState(*result, true, false);
        co_return;
    }
    if (!result && result.error() == StorageImageError::Cancelled)
        co_return; // left to the next load
    self->setState(QImage(), false, true);
}

void JudgmentCanvasImage::setState(const QImage &image, bool ready, bool failed)
{
    const bool changed = ready != m_ready || failed != m_failed || image.size() != this->image().size()
                         || image.cacheKey() != this->image().cacheKey();
    setImage(image);
    m_ready = ready;
    m_failed = failed;
    if (changed)
        Q_EMIT stateChanged();
}
