#include "ReferencePlayback.h"

#include "BackendClient.h"
#include "MotionClipCopy.h"
#include "MotionMedia.h"

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

bool isPlayableMediaStatus(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
           || status == QMediaPlayer::BufferedMedia;
}

} // namespace

ReferencePlayback::ReferencePlayback(QObject *parent)
    : QObject(parent)
    , m_headlessSink(new QVideoSink(this))
    , m_frames(frameCount)
{
    connect(m_headlessSink, &QVideoSink::videoFrameChanged, this, &ReferencePlayback::forwardFrame);
}

// The player is made for the first clip: making one starts the media framework, which takes
// seconds the first time in a session, and a page of a still design never needs it.
QMediaPlayer *ReferencePlayback::ensurePlayer()
{
    if (m_player)
        return m_player;
    m_player = new QMediaPlayer(this);
    // No audio output at all: a clip never opens a sound device.
    m_player->setAudioOutput(nullptr);
    // The player draws into one sink of its own; its frames reach every attached view on
    // this thread (the media backend may hand them over on one of its own).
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
    return m_player;
}

void ReferencePlayback::useSession(BackendClient *client, QNetworkAccessManager *network, const QUrl &webHost)
{
    m_client = client;
    m_network = network;
    m_webHost = webHost;
}

ReferencePlayback::~ReferencePlayback()
{
    stopFilmstrip();
    dropOwnCopy();
}

void ReferencePlayback::dropOwnCopy()
{
    MotionClipCopy::remove(std::exchange(m_ownCopy, QString()));
}

// The player was refused the clip or could not read it. A clip the media route keeps for its
// owner answers a player as a clip that does not exist, since a player cannot send the
// session's token: with a session, it is fetched once with the token and played from a copy.
void ReferencePlayback::streamFailed()
{
    const bool mayAskWithSession = !m_isReady && !m_askedForOwnCopy && m_ownCopy.isEmpty() && m_client && m_network
                                   && MotionMedia::isMediaURL(*m_loadedURL, m_webHost);
    if (!mayAskWithSession) {
        if (!m_askedForOwnCopy || !m_ownCopy.isEmpty())
            setFailed(true);
        return;
    }
    m_askedForOwnCopy = true;
    stopFilmstrip();
    playOwnCopy(this, m_generation, *m_loadedURL, m_client, m_network);
}

QCoro::Task<> ReferencePlayback::playOwnCopy(QPointer<ReferencePlayback> self, quint64 generation, QUrl url,
                                             QPointer<BackendClient> client, QPointer<QNetworkAccessManager> network)
{
    QCoro::Task<std::optional<QString>> fetching = MotionClipCopy::fetch(url, client, network);
    const std::optional<QString> copy = co_await std::move(fetching);
    if (!self || self->m_generation != generation) {
        if (copy)
            MotionClipCopy::remove(*copy);
        co_return;
    }
    if (!copy) {
        self->setFailed(true);
        co_return;
    }
    self->m_ownCopy = *copy;
    const QUrl file = QUrl::fromLocalFile(*copy);
    self->m_player->setSource(file);
    self->m_player->play();
    self->setIsPlaying(true);
    self->startFilmstrip(file);
}

QVariantList ReferencePlayback::frameList() const
{
    QVariantList list;
    for (const QImage &frame : m_frames)
        list.append(frame.isNull() ? QVariant() : QVariant(frame));
    return list;
}

void ReferencePlayback::attachVideoSink(QVideoSink *sink)
{
    if (!sink || m_videoSinks.contains(sink))
        return;
    m_videoSinks.append(sink);
    const QVideoFrame latest = m_headlessSink->videoFrame();
    if (latest.isValid())
        sink->setVideoFrame(latest);
}

void ReferencePlayback::detachVideoSink(QVideoSink *sink)
{
    m_videoSinks.removeAll(sink);
}

int ReferencePlayback::videoSinkCount() const
{
    return int(std::count_if(m_videoSinks.cbegin(), m_videoSinks.cend(),
                             [](const QPointer<QVideoSink> &sink) { return !sink.isNull(); }));
}

void ReferencePlayback::forwardFrame(const QVideoFrame &frame)
{
    m_videoSinks.removeAll(nullptr);
    const QList<QPointer<QVideoSink>> sinks = m_videoSinks; // a sink may detach meanwhile
    for (const QPointer<QVideoSink> &sink : sinks) {
        if (sink)
            sink->setVideoFrame(frame);
    }
}

void ReferencePlayback::load(const QUrl &url)
{
    if (m_loadedURL == url)
        return;
    unload();
    m_loadedURL = url;
    m_askedForOwnCopy = false;
    setFailed(false);
    setIsReady(false);
    ensurePlayer()->setSource(url);
    m_player->play();
    setIsPlaying(true);
    startFilmstrip(url);
}

void ReferencePlayback::unload()
{
    // Handlers look at loadedURL first: from here on the published values stay as they are.
    m_loadedURL.reset();
    ++m_generation;
    stopFilmstrip();
    dropOwnCopy();
    if (!m_player)
        return;
    m_player->pause();
    m_player->stop();
    m_player->setSource(QUrl());
}

void ReferencePlayback::togglePlayback()
{
    ensurePlayer();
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
    if (m_player)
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
    if (m_player)
        m_player->setPosition(qint64(t));
}

void ReferencePlayback::mediaStatusChanged()
{
    if (!m_loadedURL)
        return;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) {
        streamFailed();
    } else if (status == QMediaPlayer::EndOfMedia) {
        // Loops until paused or unloaded.
        m_player->setPosition(0);
        m_player->play();
    } else if (isPlayableMediaStatus(status)) {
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
        streamFailed();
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

// The decoder runs on a worker thread; its frames come back through the watcher's queued
// signals, and none arrives once the watcher is gone.
void ReferencePlayback::startFilmstrip(const QUrl &url)
{
    stopFilmstrip();
    m_filmstrip = new QFutureWatcher<FilmstripDecoder::Frame>(this);
    connect(m_filmstrip, &QFutureWatcherBase::resultsReadyAt, this, &ReferencePlayback::filmstripFramesReady);
    m_filmstrip->setFuture(QtConcurrent::run(&FilmstripDecoder::decode, url, int(frameCount), int(frameEdge)));
}

void ReferencePlayback::stopFilmstrip()
{
    if (!m_filmstrip)
        return;
    m_filmstrip->future().cancel();
    delete m_filmstrip;
    m_filmstrip = nullptr;
}

void ReferencePlayback::filmstripFramesReady(int begin, int end)
{
    if (!m_filmstrip || !m_loadedURL)
        return;
    for (int i = begin; i < end; ++i) {
        const FilmstripDecoder::Frame frame = m_filmstrip->resultAt(i);
        storeFrame(frame.index, frame.image);
    }
}
