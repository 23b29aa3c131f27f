#pragma once

#include "FilmstripDecoder.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QVariantList>
#include <QVideoSink>
#include <QCoroTask>
#include <qqmlintegration.h>

#include <optional>

class BackendClient;
class QMediaPlayer;
class QNetworkAccessManager;
class QVideoFrame;


// The clip player of one reference page: plays a clip muted (no audio output at all) and in a
// loop, publishes its playhead, length, state and natural size, and makes eight small frames
// for a filmstrip. Lives on the GUI thread; the filmstrip is decoded and scaled on a worker
// thread, and its frames are dropped when another clip (or none) is loaded meanwhile. Never
// keeps the display awake.
class ReferencePlayback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each reference page has its own playback")
    Q_PROPERTY(double timeMs READ timeMs NOTIFY timeMsChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY durationMsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QVariantList frames READ frameList NOTIFY framesChanged)
    Q_PROPERTY(QSize presentationSize READ presentationSizeValue NOTIFY presentationSizeChanged)

public:
    static constexpr int frameCount = 8;
    static constexpr int frameEdge = 220;

    explicit ReferencePlayback(QObject *parent = nullptr);
    ~ReferencePlayback() override;

    double timeMs() const { return m_timeMs; }
    double durationMs() const { return m_durationMs; }
    bool isPlaying() const { return m_isPlaying; }
    bool isReady() const { return m_isReady; }
    bool failed() const { return m_failed; }
    const QList<QImage> &frames() const { return m_frames; }
    QVariantList frameList() const;
    const std::optional<QSize> &presentationSize() const { return m_presentationSize; }
    QSize presentationSizeValue() const { return m_presentationSize.value_or(QSize()); }
    const std::optional<QUrl> &loadedURL() const { return m_loadedURL; }
    // Null until the first clip is loaded.
    QMediaPlayer *player() const { return m_player; }

    // Where the picture is drawn: every attached sink (a VideoOutput's) gets each frame of the
    // one player, and the latest frame at once when it is attached. A sink that is destroyed
    // drops out by itself.
    Q_INVOKABLE void attachVideoSink(QVideoSink *sink);
    Q_INVOKABLE void detachVideoSink(QVideoSink *sink);
    int videoSinkCount() const;

    // The signed-in person's session, for clips the service keeps for their owner: a player
    // cannot send the session's token, so such a clip is fetched with it through `network` into
    // a private copy that the player plays. Without it only clips anyone may see play.
    void useSession(BackendClient *client, QNetworkAccessManager *network, const QUrl &webHost);

    // Plays the clip at `url`; nothing when it is already loaded.
    Q_INVOKABLE void load(const QUrl &url);
    // Stops at once and empties the player; the published values stay as they were.
    Q_INVOKABLE void unload();
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void pause();
    // Moves the playhead to `ms`, clamped into the clip; pauses first when asked.
    Q_INVOKABLE void seek(double ms, bool pausing = false);

    // The playhead as the player's ticks set it; tests set it by hand.
    void setTimeMs(double ms);

Q_SIGNALS:
    void timeMsChanged();
    void durationMsChanged();
    void isPlayingChanged();
    void isReadyChanged();
    void failedChanged();
    void framesChanged();
    void presentationSizeChanged();

private:
    QMediaPlayer *ensurePlayer();
    void setDurationMs(double ms);
    void setIsPlaying(bool playing);
    void setIsReady(bool ready);
    void setFailed(bool failed);
    void setPresentationSize(const QSize &size);
    void storeFrame(int index, const QImage &image);
    void startFilmstrip(const QUrl &url);
    void stopFilmstrip();
    void filmstripFramesReady(int begin, int end);
    void mediaStatusChanged();
    void playingStateChanged();
    void errorOccurred();
    void streamFailed();
    static QCoro::Task<> playOwnCopy(QPointer<ReferencePlayback> self, quint64 generation, QUrl url,
                                     QPointer<BackendClient> client, QPointer<QNetworkAccessManager> network);
    void dropOwnCopy();
    void forwardFrame(const QVideoFrame &frame);

    QPointer<BackendClient> m_client;
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_webHost;
    // The private copy being played (its file), whether one was asked for the clip loaded, and
    // the clip's load: a copy that arrives for an earlier one is dropped.
    QString m_ownCopy;
    bool m_askedForOwnCopy = false;
    quint64 m_generation = 0;
    QMediaPlayer *m_player = nullptr;
    QList<QPointer<QVideoSink>> m_videoSinks;
    QVideoSink *m_headlessSink = nullptr;
    QFutureWatcher<FilmstripDecoder::Frame> *m_filmstrip = nullptr;
    double m_timeMs = 0;
    double m_durationMs = 0;
    bool m_isPlaying = false;
    bool m_isReady = false;
    bool m_failed = false;
    QList<QImage> m_frames;
    std::optional<QSize> m_presentationSize;
    std::optional<QUrl> m_loadedURL;
};
