#pragma once

#include "ReferenceEntry.h"

#include <QObject>
#include <qqmlintegration.h>

#include <optional>

// The model of one reference page: the entry it shows, its loaded detail and its player. The
// main window makes a new one for every page it opens and unloads it before replacing or
// closing the page.
//
// The detail and the player arrive with the reference work. Until then the store holds its
// entry; the detail's name stays absent and unloading only marks the store.
class ReferenceStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates reference stores")
    Q_PROPERTY(QString entryName READ entryName CONSTANT)
    Q_PROPERTY(QString entryOrigin READ entryOrigin CONSTANT)
    // The loaded detail's name, else the entry's.
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)

public:
    explicit ReferenceStore(ReferenceEntry entry, QObject *parent = nullptr);

    const ReferenceEntry &entry() const { return m_entry; }
    QString entryName() const { return m_entry.name; }
    QString entryOrigin() const { return m_entry.origin; }
    const std::optional<QString> &detailName() const { return m_detailName; }
    void setDetailName(const std::optional<QString> &name);
    QString title() const { return m_detailName.value_or(m_entry.name); }

    // Stops the page's playback and lets go of its media.
    void unloadPlayback();
    bool isUnloaded() const { return m_unloaded; }

Q_SIGNALS:
    void detailChanged();

private:
    ReferenceEntry m_entry;
    std::optional<QString> m_detailName;
    bool m_unloaded = false;
};
