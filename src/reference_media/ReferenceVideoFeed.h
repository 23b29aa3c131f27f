#pragma once

#include "ReferencePlayback.h"

#include <QObject>
#include <QPointer>
#include <QVideoSink>
#include <qqmlintegration.h>

// Hands a video output's sink to a page's one player for as long as both live: the stage and
// the expanded view each show the same clip through their own output.
//
//   VideoOutput { id: output }
//   ReferenceVideoFeed { playback: store.playback; sink: output.videoSink }
class ReferenceVideoFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferencePlayback *playback READ playback WRITE setPlayback NOTIFY playbackChanged)
    Q_PROPERTY(QVideoSink *sink READ sink WRITE setSink NOTIFY sinkChanged)

public:
    explicit ReferenceVideoFeed(QObject *parent = nullptr);
    ~ReferenceVideoFeed() override;

    ReferencePlayback *playback() const { return m_playback; }
    void setPlayback(ReferencePlayback *playback);
    QVideoSink *sink() const { return m_sink; }
    void setSink(QVideoSink *sink);

Q_SIGNALS:
    void playbackChanged();
    void sinkChanged();

private:
    void detach();
    void attach();

    QPointer<ReferencePlayback> m_playback;
    QPointer<QVideoSink> m_sink;
};
