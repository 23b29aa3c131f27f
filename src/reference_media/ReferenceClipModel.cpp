#include "ReferenceClipModel.h"

#include "PlaybackTime.h"
#include "ReferenceStore.h"

#include <algorithm>

ReferenceClipModel::ReferenceClipModel(QObject *parent)
    : QObject(parent)
{
}

double ReferenceClipModel::stageAspect(std::optional<QSizeF> presentationSize, std::optional<double> motionAspect)
{
    if (presentationSize && presentationSize->height() > 0)
        return presentationSize->width() / presentationSize->height();
    if (motionAspect && *motionAspect > 0)
        return *motionAspect;
    return fallbackAspect;
}

double ReferenceClipModel::clipLength(double durationMs, std::optional<qint64> motionDurationMs)
{
    return std::max({durationMs, double(motionDurationMs.value_or(0)), 1.0});
}

void ReferenceClipModel::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store->playback(), nullptr, this, nullptr);
        disconnect(m_store->notes(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        ReferencePlayback *playback = store->playback();
        connect(playback, &ReferencePlayback::presentationSizeChanged, this, &ReferenceClipModel::aspectChanged);
        connect(playback, &ReferencePlayback::timeMsChanged, this, &ReferenceClipModel::playheadChanged);
        connect(playback, &ReferencePlayback::durationMsChanged, this, [this] {
            Q_EMIT lengthChanged();
            Q_EMIT playheadChanged();
            Q_EMIT markersChanged();
        });
        connect(store->notes(), &ReferenceNoteList::notesChanged, this, &ReferenceClipModel::markersChanged);
    }
    Q_EMIT storeChanged();
    Q_EMIT aspectChanged();
    Q_EMIT lengthChanged();
    Q_EMIT playheadChanged();
    Q_EMIT markersChanged();
}

double ReferenceClipModel::aspect() const
{
    if (!m_store)
        return fallbackAspect;
    const std::optional<QSize> size = m_store->playback()->presentationSize();
    return stageAspect(size ? std::optional<QSizeF>(QSizeF(*size)) : std::nullopt, m_store->entry().motionAspect);
}

double ReferenceClipModel::totalMs() const
{
    return m_store ? clipLength(m_store->playback()->durationMs(), m_store->entry().motionDurationMs) : 1.0;
}

QString ReferenceClipModel::timeText() const
{
    return formatPlaybackTime(m_store ? m_store->playback()->timeMs() : 0);
}

QString ReferenceClipModel::totalText() const
{
    return formatPlaybackTime(totalMs());
}

QStringList ReferenceClipModel::tickLabels() const
{
    QStringList labels;
    const double total = totalMs();
    for (int i = 0; i <= 4; ++i)
        labels.append(formatPlaybackTime(i * total * 0.25));
    return labels;
}

double ReferenceClipModel::playheadFraction() const
{
    return m_store ? m_store->playback()->timeMs() / totalMs() : 0;
}

QVariantList ReferenceClipModel::markers() const
{
    QVariantList list;
    if (!m_store)
        return list;
    const double total = totalMs();
    for (const ReferenceNote &note : m_store->notes()->notes()) {
        if (note.timestampMs)
            list.append(QVariantMap{{QStringLiteral("fraction"), double(*note.timestampMs) / total},
                                    {QStringLiteral("body"), note.body}});
    }
    return list;
}

double ReferenceClipModel::fractionAt(double x, double width) const
{
    const double w = std::max(width, 1.0);
    const double fraction = x / w;
    return fraction >= 0 ? std::min(fraction, 1.0) : 0.0; // NaN reads as the start
}

void ReferenceClipModel::scrub(double x, double width)
{
    if (m_store)
        m_store->playback()->seek(fractionAt(x, width) * totalMs(), true);
}
