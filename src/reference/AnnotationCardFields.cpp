#include "AnnotationCardFields.h"

#include "AnnotatedDesignList.h"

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
    read();
}

void AnnotationCardFields::read()
{
    using Role = AnnotatedDesignList::Role;
    const QModelIndex row = m_list ? m_list->index(m_index) : QModelIndex();
    m_designID = row.data(Role::DesignIDRole).toString();
    m_name = row.data(Role::NameRole).toString();
    m_subtitle = row.data(Role::SubtitleRole).toString();
    m_available = row.data(Role::AvailableRole).toBool();
    m_imageURL = row.data(Role::ImageURLRole).toUrl();
    m_notes = row.data(Role::NotesRole).toList();
    m_pins = row.data(Role::PinsRole).toList();
    Q_EMIT cardChanged();
}
