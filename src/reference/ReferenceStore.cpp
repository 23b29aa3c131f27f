// The reference page's store and its clip player.

#include "ReferenceStore.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "ReferenceLinks.h"
#include "ServiceEndpoints.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QPromise>
#include <QTimer>

namespace {

template<typename T>
QVariantList variantList(const QList<T> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const T &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

} // namespace

// MARK: ReferenceStore

ReferenceStore::Services ReferenceStore::Services::standard()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return Services{&backendClient(), {shared, ServiceEndpoints::current().webHost}};
}

ReferenceStore::ReferenceStore(ReferenceEntry entry, QObject *parent)
    : ReferenceStore(std::move(entry), Services{}, parent)
{
}

ReferenceStore::ReferenceStore(ReferenceEntry entry, Services services, QObject *parent)
    : QObject(parent)
    , m_entry(std::move(entry))
    , m_services(std::move(services))
    , m_comments(new ReferenceCommentList(this))
    , m_notes(new ReferenceNoteList(this))
    , m_tab(m_entry.opensAnnotations ? Tab::Annotations : Tab::Discussion)
    , m_playback(new ReferencePlayback(this))
{
    connect(m_notes, &ReferenceNoteList::notesChanged, this, &ReferenceStore::activeNoteChanged);
}

// Requests still in flight for this page end here; their tasks find the store gone.
ReferenceStore::~ReferenceStore()
{
    m_life.cancel();
}

bool ReferenceStore::isOwnedByCurrentUser() const
{
    return m_detail && m_detail->isOwnedBy(ReferenceService::signedInUser(m_services.client));
}

QVariantList ReferenceStore::saverList() const
{
    return variantList(m_savers);
}

QVariantList ReferenceStore::collectionList() const
{
    return variantList(m_collections);
}

QVariantList ReferenceStore::similarList() const
{
    return variantList(m_similar);
}

QVariantList ReferenceStore::byAuthorList() const
{
    return variantList(m_byAuthor);
}

std::optional<ReferencePerson> ReferenceStore::authorPerson() const
{
    if (m_author)
        return m_author->person;
    if (!m_entry.authorUsername && !m_entry.authorDisplayName)
        return std::nullopt;
    return ReferencePerson{QUuid::createUuid(), m_entry.authorUsername, m_entry.authorDisplayName,
                           m_entry.authorAvatarPath};
}

std::optional<QUrl> ReferenceStore::shareURL() const
{
    const std::optional<ReferencePerson> person = authorPerson();
    if (!person || !person->username || person->username->isEmpty())
        return std::nullopt;
    const QUrl webHost = m_services.web.webHost.isEmpty() ? ServiceEndpoints::current().webHost : m_services.web.webHost;
    return ReferenceLinks::webPage(webHost, {*person->username, UuidText::lower(m_entry.id)});
}

void ReferenceStore::setDetail(const ReferenceDetail &detail)
{
    m_detail = detail; // every assignment is news: the detail has no equality
    Q_EMIT detailChanged();
}

void ReferenceStore::setAuthor(const std::optional<ReferenceAuthor> &author)
{
    m_author = author;
    Q_EMIT authorChanged();
    Q_EMIT detailChanged(); // the share link follows the author
}

void ReferenceStore::setLoadError(const std::optional<QString> &error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void ReferenceStore::setSavers(const QList<ReferencePerson> &savers, qint64 total)
{
    if (m_savers == savers && m_saversTotal == total)
        return;
    m_savers = savers;
    m_saversTotal = total;
    Q_EMIT saversChanged();
}

void ReferenceStore::setCollections(const QList<ReferenceCollectionLink> &links, qint64 total)
{
    if (m_collections == links && m_collectionsTotal == total)
        return;
    m_collections = links;
    m_collectionsTotal = total;
    Q_EMIT collectionsChanged();
}

void ReferenceStore::setSimilar(const QList<RelatedReference> &similar)
{
    if (m_similar == similar)
        return;
    m_similar = similar;
    Q_EMIT similarChanged();
}

void ReferenceStore::setByAuthor(const QList<RelatedReference> &byAuthor)
{
    if (m_byAuthor == byAuthor)
        return;
    m_byAuthor = byAuthor;
    Q_EMIT byAuthorChanged();
}

void ReferenceStore::setCommentsLoaded(bool loaded)
{
    if (m_commentsLoaded == loaded)
        return;
    m_commentsLoaded = loaded;
    Q_EMIT commentsLoadedChanged();
}

void ReferenceStore::setCommentsError(const std::optional<QString> &error)
{
    if (m_commentsError == error)
        return;
    m_commentsError = error;
    Q_EMIT commentsErrorChanged();
}

void ReferenceStore::setNotesLoaded(bool loaded)
{
    if (m_notesLoaded == loaded)
        return;
    m_notesLoaded = loaded;
    Q_EMIT notesLoadedChanged();
}

void ReferenceStore::setNotesError(const std::optional<QString> &error)
{
    if (m_notesError == error)
        return;
    m_notesError = error;
    Q_EMIT notesErrorChanged();
}

void ReferenceStore::setIsFollowing(const std::optional<bool> &following)
{
    if (m_isFollowing == following)
        return;
    m_isFollowing = following;
    Q_EMIT isFollowingChanged();
}

void ReferenceStore::setIsSaved(bool saved)
{
    if (m_isSaved == saved)
        return;
    m_isSaved = saved;
    Q_EMIT isSavedChanged();
}

void ReferenceStore::setIsSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

void ReferenceStore::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

void ReferenceStore::setIsPanelHidden(bool hidden)
{
    if (m_isPanelHidden == hidden)
        return;
    m_isPanelHidden = hidden;
    Q_EMIT isPanelHiddenChanged();
}

void ReferenceStore::setIsExpanded(bool expanded)
{
    if (m_isExpanded == expanded)
        return;
    m_isExpanded = expanded;
    Q_EMIT isExpandedChanged();
}

void ReferenceStore::setIsPlacingPin(bool placing)
{
    if (m_isPlacingPin == placing)
        return;
    m_isPlacingPin = placing;
    Q_EMIT isPlacingPinChanged();
}

void ReferenceStore::setComposer(const std::optional<NoteComposer> &composer)
{
    if (m_composer == composer)
        return;
    const bool opens = m_composer.has_value() != composer.has_value();
    m_composer = composer;
    Q_EMIT composerChanged();
    if (opens)
        Q_EMIT activeNoteChanged();
}

void ReferenceStore::setSelectedNoteID(const std::optional<QUuid> &id)
{
    if (m_selectedNoteID == id)
        return;
    m_selectedNoteID = id;
    Q_EMIT activeNoteChanged();
}

void ReferenceStore::setSelectedNoteIDValue(const QUuid &id)
{
    setSelectedNoteID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void ReferenceStore::setJustSavedNoteID(const std::optional<QUuid> &id)
{
    if (m_justSavedNoteID == id)
        return;
    m_justSavedNoteID = id;
    Q_EMIT justSavedNoteIDChanged();
}

std::optional<ReferenceNote> ReferenceStore::selectedNote() const
{
    if (!m_selectedNoteID)
        return std::nullopt;
    return m_notes->note(*m_selectedNoteID);
}

void ReferenceStore::dismissNote()
{
    if (m_isSavingNote)
        return;
    if (m_composer && m_composer->editingID) {
        const QUuid edited = *m_composer->editingID;
        setComposer(std::nullopt);
        setSelectedNoteID(edited);
        return;
    }
    setComposer(std::nullopt);
    setSelectedNoteID(std::nullopt);
    setJustSavedNoteID(std::nullopt);
}

void ReferenceStore::unloadPlayback()
{
    m_playback->unload();
}

// MARK: ReferencePlayback

namespace {

constexpr auto filmstripLoadTimeout = std::chrono::seconds(15);
constexpr auto filmstripFrameTimeout = std::chrono::seconds(3);
// A decoded frame counts for a requested time when it starts this close to it, or within a
// sixteenth of the clip (half the gap between two filmstrip times) on a long clip.
constexpr qint64 frameToleranceMs = 400;

// One RGB pixel from full-range-ish BT.601 YUV.
QRgb rgbOf(int y, int u, int v)
{
    const int c = y - 16;
    const int d = u - 128;
    const int e = v - 128;
    const auto clamp = [](int value) { return std::clamp(value, 0, 255); };
    return qRgb(clamp((298 * c + 409 * e + 128) >> 8), clamp((298 * c - 100 * d - 208 * e + 128) >> 8),
                clamp((298 * c + 516 * d + 128) >> 8));
}

bool isSampledYuv(QVideoFrameFormat::PixelFormat format)
{
    return format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_NV12
           || format == QVideoFrameFormat::Format_AYUV;
}

// A planar (I420), semi-planar (NV12) or packed (AYUV) frame sampled straight down to `size`,
// without converting the whole picture first.
QImage sampledYuv(const QVideoFrame &frame, const QSize &size)
{
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    QImage image(size, QImage::Format_RGB32);
    const int width = frame.width();
    const int height = frame.height();
    for (int row = 0; row < size.height(); ++row) {
        const int sy = std::min(height - 1, int((row + 0.5) * height / size.height()));
        const uchar *yLine = frame.bits(0) + sy * frame.bytesPerLine(0);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int column = 0; column < size.width(); ++column) {
            const int sx = std::min(width - 1, int((column + 0.5) * width / size.width()));
            if (format == QVideoFrameFormat::Format_AYUV) {
                const uchar *pixel = yLine + sx * 4;
                out[column] = rgbOf(pixel[1], pixel[2], pixel[3]);
            } else if (format == QVideoFrameFormat::Format_NV12) {
                const uchar *uv = frame.bits(1) + (sy / 2) * frame.bytesPerLine(1) + (sx / 2) * 2;
                out[column] = rgbOf(yLine[sx], uv[0], uv[1]);
            } else {
                const uchar *u = frame.bits(1) + (sy / 2) * frame.bytesPerLine(1);
                const uchar *v = frame.bits(2) + (sy / 2) * frame.bytesPerLine(2);
                out[column] = rgbOf(yLine[sx], u[sx / 2], v[sx / 2]);
            }
        }
    }
    return image;
}

// A filmstrip frame at most 220 × 220, made on a worker thread. The common decoder formats are
// sampled directly; any other goes through Qt's conversion.
QImage scaledFrame(QVideoFrame frame)
{
    const QSize target = frame.size().scaled(ReferencePlayback::frameEdge, ReferencePlayback::frameEdge,
                                             Qt::KeepAspectRatio);
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    if (isSampledYuv(format) && !target.isEmpty() && frame.map(QVideoFrame::ReadOnly)) {
        QImage image = sampledYuv(frame, target);
        frame.unmap();
        return image;
    }
    const QImage::Format imageFormat = QVideoFrameFormat::imageFormatFromPixelFormat(format);
    if (imageFormat != QImage::Format_Invalid && frame.map(QVideoFrame::ReadOnly)) {
        const QImage wrapped(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), imageFormat);
        QImage image = wrapped.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        frame.unmap();
        return image;
    }
    return frame.toImage().scaled(ReferencePlayback::frameEdge, ReferencePlayback::frameEdge, Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
}

bool isLoaded(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
           || status == QMediaPlayer::BufferedMedia;
}

// The second, headless player that seeks to each of the eight times; deleted from the event
// loop, since its signals may still be on their way.
struct FrameSource
{
    QMediaPlayer *player = new QMediaPlayer;
    QVideoSink *sink = new QVideoSink;

    FrameSource() { player->setVideoSink(sink); }
    ~FrameSource()
    {
        player->stop();
        player->deleteLater();
        sink->deleteLater();
    }
};

// The next frame the sink shows, or an invalid frame after the time-out. The sink signals
// through a const signal, which QCoro cannot await directly: a promise stands in.
QFuture<QVideoFrame> nextFrame(QVideoSink *sink, std::chrono::milliseconds timeout)
{
    auto promise = std::make_shared<QPromise<QVideoFrame>>();
    promise->start();
    QFuture<QVideoFrame> future = promise->future();
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto finish = [promise, connection](const QVideoFrame &frame) {
        if (promise->future().isFinished())
            return;
        QObject::disconnect(*connection);
        promise->addResult(frame);
        promise->finish();
    };
    *connection = QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, finish);
    QTimer::singleShot(timeout, sink, [finish] { finish(QVideoFrame()); });
    return future;
}

// Waits for the next frame that starts near `ms`; an invalid frame after the time-out.
QCoro::Task<QVideoFrame> frameNear(QVideoSink *sink, qint64 ms, qint64 tolerance)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        QFuture<QVideoFrame> next = nextFrame(sink, filmstripFrameTimeout);
        const QVideoFrame frame = co_await next;
        if (!frame.isValid())
            break;
        const qint64 start = frame.startTime() / 1000;
        if (frame.startTime() < 0 || std::abs(start - ms) <= tolerance)
            co_return frame;
    }
    co_return QVideoFrame();
}

} // namespace

class ReferencePlayback::Filmstrip
{
public:
    static QCoro::Task<> make(QPointer<ReferencePlayback> playback, QUrl url)
    {
        const auto current = [&] { return playback && playback->m_loadedURL == url; };
        FrameSource source;
        source.player->setSource(url);
        while (!isLoaded(source.player->mediaStatus())) {
            const QMediaPlayer::MediaStatus status = source.player->mediaStatus();
            if (status == QMediaPlayer::InvalidMedia)
                co_return;
            auto statusChange = qCoro(source.player, &QMediaPlayer::mediaStatusChanged, filmstripLoadTimeout);
            const std::optional<QMediaPlayer::MediaStatus> changed = co_await std::move(statusChange);
            if (!changed || !current())
                co_return;
        }
        const qint64 durationMs = source.player->duration();
        if (durationMs <= 0)
            co_return;
        source.player->pause();
        for (int i = 0; i < frameCount; ++i) {
            if (!current())
                co_return;
            const qint64 at = qint64((i + 0.5) * 0.125 * double(durationMs));
            source.player->setPosition(at);
            QCoro::Task<QVideoFrame> next = frameNear(source.sink, at, std::max(frameToleranceMs, durationMs / 16));
            const QVideoFrame frame = co_await std::move(next);
            if (!frame.isValid())
                continue;
            QFuture<QImage> scaling = QtConcurrent::run(&scaledFrame, frame);
            const QImage image = co_await scaling;
            if (!current())
                co_return;
            if (!image.isNull())
                playback->storeFrame(i, image);
        }
    }
};

ReferencePlayback::ReferencePlayback(QObject *parent)
    : QObject(parent)
    , m_player(new QMediaPlayer(this))
    , m_headlessSink(new QVideoSink(this))
    , m_frames(frameCount)
{
    // No audio output at all: a clip never opens a sound device.
    m_player->setAudioOutput(nullptr);
    m_player->setVideoSink(m_headlessSink);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &ReferencePlayback::mediaStatusChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &ReferencePlayback::playingStateChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &ReferencePlayback::errorOccurred);
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (m_loadedURL)
            setTimeMs(double(position));
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (m_loadedURL && duration > 0)
            setDurationMs(double(duration));
    });
    connect(m_player, &QMediaPlayer::metaDataChanged, this, [this] {
        if (!m_loadedURL)
            return;
        const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        if (size.width() > 0)
            setPresentationSize(size);
    });
}

ReferencePlayback::~ReferencePlayback() = default;

QVariantList ReferencePlayback::frameList() const
{
    QVariantList list;
    for (const QImage &frame : m_frames)
        list.append(frame.isNull() ? QVariant() : QVariant(frame));
    return list;
}

void ReferencePlayback::setVideoSink(QVideoSink *sink)
{
    if (m_videoSink == sink)
        return;
    m_videoSink = sink;
    m_player->setVideoSink(sink ? sink : m_headlessSink);
    Q_EMIT videoSinkChanged();
}

void ReferencePlayback::load(const QUrl &url)
{
    if (m_loadedURL == url)
        return;
    unload();
    m_loadedURL = url;
    setFailed(false);
    setIsReady(false);
    m_player->setSource(url);
    m_player->play();
    setIsPlaying(true);
    Filmstrip::make(this, url); // runs on by itself; stops when another clip is loaded
}

void ReferencePlayback::unload()
{
    // Handlers look at loadedURL first: from here on the published values stay as they are.
    m_loadedURL.reset();
    m_player->pause();
    m_player->stop();
    m_player->setSource(QUrl());
}

void ReferencePlayback::togglePlayback()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->pause();
        setIsPlaying(false);
    } else {
        m_player->play();
        setIsPlaying(true);
    }
}

void ReferencePlayback::pause()
{
    m_player->pause();
    setIsPlaying(false);
}

void ReferencePlayback::seek(double ms, bool pausing)
{
    if (pausing)
        pause();
    double t = ms;
    if (m_durationMs > 0)
        t = std::min(t, m_durationMs);
    if (!(t >= 0)) // negative or not a number
        t = 0;
    setTimeMs(t);
    m_player->setPosition(qint64(t));
}

void ReferencePlayback::mediaStatusChanged()
{
    if (!m_loadedURL)
        return;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) {
        setFailed(true);
    } else if (status == QMediaPlayer::EndOfMedia) {
        // Loops until paused or unloaded.
        m_player->setPosition(0);
        m_player->play();
    } else if (isLoaded(status)) {
        setIsReady(true);
        if (m_player->duration() > 0)
            setDurationMs(double(m_player->duration()));
        const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        if (size.width() > 0)
            setPresentationSize(size);
    }
}

void ReferencePlayback::playingStateChanged()
{
    if (!m_loadedURL || m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return;
    setIsPlaying(m_player->playbackState() == QMediaPlayer::PlayingState);
}

void ReferencePlayback::errorOccurred()
{
    if (m_loadedURL && m_player->error() != QMediaPlayer::NoError)
        setFailed(true);
}

void ReferencePlayback::setTimeMs(double ms)
{
    const double value = ms >= 0 ? ms : 0; // NaN and negative times are 0
    if (m_timeMs == value)
        return;
    m_timeMs = value;
    Q_EMIT timeMsChanged();
}

void ReferencePlayback::setDurationMs(double ms)
{
    if (m_durationMs == ms)
        return;
    m_durationMs = ms;
    Q_EMIT durationMsChanged();
}

void ReferencePlayback::setIsPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void ReferencePlayback::setIsReady(bool ready)
{
    if (m_isReady == ready)
        return;
    m_isReady = ready;
    Q_EMIT isReadyChanged();
}

void ReferencePlayback::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

void ReferencePlayback::setPresentationSize(const QSize &size)
{
    if (m_presentationSize == size)
        return;
    m_presentationSize = size;
    Q_EMIT presentationSizeChanged();
}

void ReferencePlayback::storeFrame(int index, const QImage &image)
{
    if (index < 0 || index >= m_frames.size())
        return;
    m_frames[index] = image;
    Q_EMIT framesChanged();
}
