#include "BoardCardModel.h"

#include "BackendClient.h"
#include "Clock.h"
#include "CountPhrase.h"
#include "RelativeDateFormatter.h"
#include "ShellDateFormat.h"
#include "StorageURL.h"
#include "UuidText.h"

#include <algorithm>
#include <cmath>

namespace {

const QString screenshotsBucket = QStringLiteral("screenshots");
constexpr int previewLimit = 3;
constexpr int pictureStep = 64;
constexpr int pictureQuality = 80;

} // namespace

BoardCardModel::BoardCardModel(QObject *parent)
    : QObject(parent)
    , m_clock(nullptr)
{
}

BoardCardModel::~BoardCardModel()
{
    m_cancel.cancel();
}

void BoardCardModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void BoardCardModel::setItemCount(int count)
{
    if (count == m_key.count)
        return;
    m_key.count = count;
    keyDidChange();
}

void BoardCardModel::setItemNoun(const QString &noun)
{
    if (noun == m_itemNoun)
        return;
    m_itemNoun = noun;
    Q_EMIT countLineChanged();
}

void BoardCardModel::setLastActivityAt(const QDateTime &date)
{
    const std::optional<QDateTime> value = date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
    if (value == m_key.date)
        return;
    m_key.date = value;
    keyDidChange();
}

void BoardCardModel::setInitialPreviewPaths(const QStringList &paths)
{
    if (paths == m_key.paths)
        return;
    m_key.paths = paths;
    keyDidChange();
    Q_EMIT mosaicChanged();
}

void BoardCardModel::setCollectionId(const QString &id)
{
    if (id == m_collectionId)
        return;
    m_collectionId = id;
    Q_EMIT sourceChanged();
    if (m_isShown)
        showAnotherCollection();
}

void BoardCardModel::showAnotherCollection()
{
    m_cancel.cancel();
    ++m_generation;
    if (!m_previewPaths.isEmpty()) {
        m_previewPaths.clear();
        Q_EMIT mosaicChanged();
    }
    if (m_restartQueued)
        return;
    m_restartQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_restartQueued = false;
        startPreviews();
    }, Qt::QueuedConnection);
}

void BoardCardModel::setCollectionService(CollectionService *service)
{
    if (service == m_collectionService)
        return;
    m_collectionService = service;
    Q_EMIT sourceChanged();
}

QString BoardCardModel::countLine() const
{
    return countLine(m_key.count, m_itemNoun, m_key.date, m_clock);
}

QString BoardCardModel::countLine(qint64 count, const QString &noun, const std::optional<QDateTime> &date,
                                  const Clock *clock)
{
    QString line = CountPhrase::of(count, noun);
    if (date) {
        // Without a clock of its own, the card measures against the views' shared one.
        const QString age = clock ? RelativeDateFormatter(clock).relative(*date, RelativeDateFormatter::Units::Abbreviated)
                                  : ShellDateFormat::abbreviated(*date);
        line += QStringLiteral(" · ") + age;
    }
    return line;
}

QStringList BoardCardModel::mosaic(const QStringList &paths)
{
    if (paths.size() <= 1)
        return paths;
    return {paths.at(0), paths.at(1), paths.size() >= 3 ? paths.at(2) : paths.at(1)};
}

QStringList BoardCardModel::mosaicURLs() const
{
    QStringList urls;
    for (const QString &path : mosaic(m_previewPaths.isEmpty() ? m_key.paths : m_previewPaths)) {
        const std::optional<QUrl> url = m_imageURL ? m_imageURL(path)
                                        : m_collectionService
                                            ? StorageURL::publicURL(screenshotsBucket, path, m_collectionService->client().projectUrl())
                                            : StorageURL::publicURL(screenshotsBucket, path);
        urls.append(url ? url->toString() : QString());
    }
    return urls;
}

void BoardCardModel::setPreviewPixels(double pixels)
{
    pixels = std::isfinite(pixels) ? std::max(0.0, pixels) : 0.0;
    if (pixels == m_previewPixels)
        return;
    const int sideBefore = pictureSide();
    m_previewPixels = pixels;
    Q_EMIT previewPixelsChanged();
    if (pictureSide() != sideBefore)
        Q_EMIT mosaicChanged();
}

int BoardCardModel::pictureSide(double previewPixels)
{
    if (!std::isfinite(previewPixels) || previewPixels <= 0)
        return 0;
    return int(std::ceil(std::min(previewPixels, 16384.0) / pictureStep)) * pictureStep;
}

QString BoardCardModel::pictureURL(const QString &url, int side)
{
    if (side <= 0)
        return QString();
    const std::optional<QUrl> rendered = StorageURL::renderedImageURL(QUrl(url), side, side, pictureQuality,
                                                                      StorageURL::RenderResize::Cover);
    return rendered ? rendered->toString() : url;
}

QStringList BoardCardModel::mosaicPictureURLs() const
{
    QStringList urls = mosaicURLs();
    const int side = pictureSide();
    for (QString &url : urls)
        url = pictureURL(url, side);
    return urls;
}

QString BoardCardModel::initial() const
{
    return m_title.isEmpty() ? QString() : m_title.left(1).toUpper();
}

void BoardCardModel::appear()
{
    if (m_isShown)
        return;
    m_isShown = true;
    startPreviews();
}

void BoardCardModel::keyDidChange()
{
    Q_EMIT keyChanged();
    Q_EMIT countLineChanged();
    if (m_isShown && !m_restartQueued)
        startPreviews();
}

void BoardCardModel::startPreviews()
{
    m_cancel.cancel();
    ++m_generation;
    if (m_key.count == 0) {
        if (!m_previewPaths.isEmpty()) {
            m_previewPaths.clear();
            Q_EMIT mosaicChanged();
        }
        return;
    }
    PreviewLoader loader = m_loader;
    const std::optional<QUuid> id = UuidText::parse(m_collectionId);
    if (!loader && m_collectionService && id) {
        QPointer<CollectionService> service = m_collectionService;
        const QUuid collection = *id;
        loader = [service, collection] { return collectionPreviews(service, collection); };
    }
    if (!loader)
        return;
    m_cancel = CancelToken::create();
    fetch(this, loader, m_generation, m_cancel);
}

QCoro::Task<> BoardCardModel::fetch(QPointer<BoardCardModel> self, PreviewLoader loader, quint64 generation,
                                    CancelToken cancel)
{
    QCoro::Task<QStringList> pending = loader();
    const QStringList paths = co_await std::move(pending);
    if (!self || cancel.isCancelled() || generation != self->m_generation || paths.isEmpty())
        co_return;
    if (paths == self->m_previewPaths)
        co_return;
    self->m_previewPaths = paths;
    Q_EMIT self->mosaicChanged();
}

QCoro::Task<QStringList> BoardCardModel::collectionPreviews(QPointer<CollectionService> service, QUuid collectionId)
{
    if (!service)
        co_return QStringList();
    const CollectionService::Result<QStringList> paths = co_await service->fetchPreviewPaths(collectionId, previewLimit);
    if (!paths)
        co_return QStringList();
    QStringList found = *paths;
    co_return found;
}
