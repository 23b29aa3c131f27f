#include "AnnotationCardFields.h"

#include "AnnotatedDesignList.h"
#include "ItemShownInWindow.h"

#include <QQuickWindow>

AnnotationCardFields::AnnotationCardFields(QObject *parent)
    : QObject(parent)
{
}

void AnnotationCardFields::setList(AnnotatedDesignList *list)
{
    if (m_list == list)
        return;
    disconnect(m_contentConnection);
    m_list = list;
    if (list)
        m_contentConnection = connect(list, &AnnotatedDesignList::contentChanged, this, &AnnotationCardFields::read);
    Q_EMIT listChanged();
    read();
}

void AnnotationCardFields::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
    if (!m_read || m_stagger <= 0 || !m_card || !m_card->window()) {
        read();
        return;
    }
    // The view places a card it hands another index after handing it.
    const bool alreadyWaiting = m_waiting;
    m_waiting = true;
    if (!alreadyWaiting)
        QMetaObject::invokeMethod(this, &AnnotationCardFields::readWhenPlaced, Qt::QueuedConnection);
}

void AnnotationCardFields::setCard(QQuickItem *card)
{
    if (m_card == card)
        return;
    m_card = card;
    Q_EMIT cardItemChanged();
}

void AnnotationCardFields::setStagger(int frames)
{
    if (m_stagger == frames)
        return;
    m_stagger = frames;
    Q_EMIT staggerChanged();
}

void AnnotationCardFields::readWhenPlaced()
{
    if (!m_waiting)
        return;
    if (!m_card || !m_card->window() || itemShownInWindow(*m_card)) {
        read();
        return;
    }
    m_framesLeft = m_stagger;
    if (!m_frames)
        m_frames = connect(m_card->window(), &QQuickWindow::afterAnimating, this, &AnnotationCardFields::frameBegun);
}

void AnnotationCardFields::frameBegun()
{
    if (m_framesLeft-- > 0)
        return;
    disconnect(m_frames);
    // After the frame's draw, as the work between frames is done.
    QMetaObject::invokeMethod(this, &AnnotationCardFields::read, Qt::QueuedConnection);
}

void AnnotationCardFields::read()
{
    disconnect(m_frames);
    m_waiting = false;
    using Role = AnnotatedDesignList::Role;
    const QModelIndex row = m_list ? m_list->index(m_index) : QModelIndex();
    m_read = m_read || row.isValid();
    m_designID = row.data(Role::DesignIDRole).toString();
    m_name = row.data(Role::NameRole).toString();
    m_subtitle = row.data(Role::SubtitleRole).toString();
    m_available = row.data(Role::AvailableRole).toBool();
    m_imageURL = row.data(Role::ImageURLRole).toUrl();
    m_notes = row.data(Role::NotesRole).toList();
    m_pins = row.data(Role::PinsRole).toList();
    Q_EMIT cardChanged();
}
