#include "ReferenceStore.h"

ReferenceStore::ReferenceStore(ReferenceEntry entry, QObject *parent)
    : QObject(parent)
    , m_entry(std::move(entry))
{
}

void ReferenceStore::setDetailName(const std::optional<QString> &name)
{
    if (m_detailName == name)
        return;
    m_detailName = name;
    Q_EMIT detailChanged();
}

void ReferenceStore::unloadPlayback()
{
    m_unloaded = true;
}
