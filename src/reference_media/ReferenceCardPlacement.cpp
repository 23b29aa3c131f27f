#include "ReferenceCardPlacement.h"

#include "ReferenceStore.h"

#include <algorithm>

ReferenceCardPlacement::ReferenceCardPlacement(QObject *parent)
    : QObject(parent)
{
}

std::optional<QPointF> ReferenceCardPlacement::cardAnchor(const ReferenceStore &store)
{
    if (const auto &composer = store.noteFocus()->composer()) {
        if (composer->x && composer->y)
            return QPointF(*composer->x, *composer->y);
        return std::nullopt;
    }
    const std::optional<ReferenceNote> selected = store.selectedNote();
    if (selected && selected->isPinned())
        return QPointF(*selected->x, *selected->y);
    return std::nullopt;
}

QPointF ReferenceCardPlacement::cardOrigin(QSizeF stage, QRectF media, double cardHeight,
                                           std::optional<QPointF> anchor)
{
    const double w = stage.width();
    const double h = stage.height();
    const QPointF point = anchor ? QPointF(media.left() + anchor->x() * media.width(),
                                           media.top() + anchor->y() * media.height())
                                 : QPointF(media.right(), media.top() + 36);
    double x = 0;
    double y = 0;
    if (w - margin >= point.x() + gap + cardWidth) {
        x = point.x() + gap;
        y = point.y() - lift;
    } else if (point.x() - gap - cardWidth >= margin) {
        x = point.x() - gap - cardWidth;
        y = point.y() - lift;
    } else if (!anchor) {
        x = point.x() + gap;
        y = point.y() - lift;
    } else {
        x = point.x() - cardWidth / 2;
        y = point.y() + gap + cardHeight <= h - margin ? point.y() + gap : point.y() - gap - cardHeight;
    }
    x = std::min(std::max(w - cardWidth - margin, margin), std::max(x, margin));
    y = std::min(std::max(h - cardHeight - margin, margin), std::max(y, margin));
    return {x, y};
}

void ReferenceCardPlacement::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->notes(), nullptr, this, nullptr);
        disconnect(m_store->noteFocus(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        connect(store->noteFocus(), &ReferenceNoteFocus::composerChanged, this, &ReferenceCardPlacement::update);
        connect(store->noteFocus(), &ReferenceNoteFocus::activeNoteChanged, this, &ReferenceCardPlacement::update);
        connect(store->notes(), &ReferenceNoteList::notesChanged, this, &ReferenceCardPlacement::update);
    }
    Q_EMIT storeChanged();
    update();
}

void ReferenceCardPlacement::setStageSize(QSizeF size)
{
    if (m_stageSize == size)
        return;
    m_stageSize = size;
    Q_EMIT inputsChanged();
    update();
}

void ReferenceCardPlacement::setMediaFrame(QRectF frame)
{
    if (m_mediaFrame == frame)
        return;
    m_mediaFrame = frame;
    Q_EMIT inputsChanged();
    update();
}

void ReferenceCardPlacement::setCardHeight(double height)
{
    if (m_cardHeight == height || !(height > 0))
        return;
    m_cardHeight = height;
    Q_EMIT inputsChanged();
    update();
}

void ReferenceCardPlacement::update()
{
    const std::optional<QPointF> anchor = m_store ? cardAnchor(*m_store) : std::nullopt;
    const QPointF origin = cardOrigin(m_stageSize, m_mediaFrame, m_cardHeight, anchor);
    if (origin == m_origin)
        return;
    m_origin = origin;
    Q_EMIT originChanged();
}
