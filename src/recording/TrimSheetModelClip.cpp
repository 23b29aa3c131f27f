// The trim sheet's clip: loading, the filmstrip, the player and the kept range.
#include "TrimSheetModel.h"

#include "MediaTools.h"
#include "PlayerPort.h"
#include "RecordingFile.h"

#include <cmath>

namespace {

const QString unreadable = QStringLiteral("This recording couldn’t be opened.");

} // namespace

void TrimSheetModel::appear()
{
    if (m_appeared || !m_file)
        return;
    m_appeared = true;
    loadClip(this, m_ports.media, m_file);
    if (m_ports.fetchCollections)
        loadCollections(this, m_ports.fetchCollections);
}

QCoro::Task<> TrimSheetModel::loadClip(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                       std::shared_ptr<RecordingFile> file)
{
    QCoro::Task<std::optional<MediaProbe>> probing = media->probe(file->path());
    const std::optional<MediaProbe> probe = co_await std::move(probing);
    if (!model || model->m_disappeared)
        co_return;
    if (!probe) {
        model->m_actions->setError(unreadable);
        co_return;
    }
    if (probe->size.height() > 0)
        model->m_clip->setAspect(double(probe->size.width()) / probe->size.height());
    model->m_clip->setDuration(probe->seconds);
    model->setRange(0, std::min(maxClip, probe->seconds));
    if (model->m_recording.isDevice)
        model->details()->setPlatform(QStringLiteral("ios"));
    if (model->m_ports.player) {
        model->m_ports.player->load(QUrl::fromLocalFile(file->path()));
        // Paused rather than stopped, the player shows the clip's first frame until Play.
        model->m_ports.player->pause();
    }
    loadFrames(model, media, file, probe->seconds);
}

QCoro::Task<> TrimSheetModel::loadFrames(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                         std::shared_ptr<RecordingFile> file, double duration)
{
    // The middles of ten equal slices, published together; those that could not be made are left out.
    QList<double> times;
    for (int i = 0; i < filmstripFrames; ++i)
        times.append((i + 0.5) * duration / filmstripFrames);
    const QSize edge(filmstripEdge, filmstripEdge);
    QCoro::Task<QList<QImage>> making = media->framesNear(file->path(), times, edge);
    const QList<QImage> images = co_await std::move(making);
    if (!model)
        co_return;
    QList<QImage> made;
    for (const QImage &image : images) {
        if (!image.isNull())
            made.append(image);
    }
    model->m_playhead->setFrames(std::move(made));
}

QCoro::Task<> TrimSheetModel::renderCover(QPointer<TrimSheetModel> model, std::shared_ptr<MediaTools> media,
                                          std::shared_ptr<RecordingFile> file, double seconds)
{
    if (!file)
        co_return;
    QCoro::Task<QImage> making = media->frameAt(file->path(), seconds, QSize(coverEdge, coverEdge));
    const QImage image = co_await std::move(making);
    if (!model || image.isNull())
        co_return;
    model->m_clip->setCoverImage(image);
}

void TrimSheetModel::attachVideoOutput(QObject *output)
{
    if (m_ports.player)
        m_ports.player->setVideoOutput(output);
}

// MARK: Playback

void TrimSheetModel::pausePlayer()
{
    if (m_ports.player)
        m_ports.player->pause();
    m_playhead->setIsPlaying(false);
}

void TrimSheetModel::followPlayback(double seconds)
{
    m_playhead->setTime(seconds);
    if (m_playhead->isPlaying() && seconds >= m_clip->end() && m_ports.player)
        m_ports.player->seek(m_clip->start());
}

void TrimSheetModel::togglePlayback()
{
    if (m_playhead->isPlaying()) {
        pausePlayer();
        return;
    }
    if (m_clip->duration() <= 0 || !m_ports.player)
        return;
    if (m_clip->start() > m_playhead->time() || m_playhead->time() >= m_clip->end())
        seek(m_clip->start());
    m_ports.player->play();
    m_playhead->setIsPlaying(true);
}

void TrimSheetModel::seek(double seconds)
{
    pausePlayer();
    m_playhead->setTime(seconds);
    if (m_ports.player)
        m_ports.player->seek(seconds);
}

void TrimSheetModel::setRange(double start, double end)
{
    m_clip->setRange(start, end);
}
