#include "ReferenceVideoFeed.h"

#include "ReferencePlayback.h"

ReferenceVideoFeed::ReferenceVideoFeed(QObject *parent)
    : QObject(parent)
{
}

ReferenceVideoFeed::~ReferenceVideoFeed()
{
    detach();
}

void ReferenceVideoFeed::setPlayback(ReferencePlayback *playback)
{
    if (m_playback == playback)
        return;
    detach();
    m_playback = playback;
    attach();
    Q_EMIT playbackChanged();
}

void ReferenceVideoFeed::setSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    detach();
    m_sink = sink;
    attach();
    Q_EMIT sinkChanged();
}

void ReferenceVideoFeed::attach()
{
    if (m_playback && m_sink)
        m_playback->attachVideoSink(m_sink);
}

void ReferenceVideoFeed::detach()
{
    if (m_playback && m_sink)
        m_playback->detachVideoSink(m_sink);
}
