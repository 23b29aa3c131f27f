#include "ReferenceStageModel.h"

#include "PlaybackTime.h"
#include "ReferencePinLayerModel.h"
#include "ReferenceStore.h"
#include "UserDefaults.h"

#include <algorithm>

ReferenceStageModel::ReferenceStageModel(QObject *parent)
    : QObject(parent)
{
    setDefaults(UserDefaults::standard());
}

void ReferenceStageModel::setDefaults(UserDefaults *defaults)
{
    if (m_defaults)
        disconnect(m_defaults, nullptr, this, nullptr);
    m_defaults = defaults;
    if (defaults) {
        connect(defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
            if (key == ReferencePinLayerModel::hintSeenKey)
                Q_EMIT hintChanged();
        });
    }
    Q_EMIT hintChanged();
}

void ReferenceStageModel::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->notes(), nullptr, this, nullptr);
        disconnect(m_store->playback(), nullptr, this, nullptr);
        disconnect(m_store->layout(), nullptr, this, nullptr);
        disconnect(m_store->noteFocus(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        connect(store->notes(), &ReferenceNoteList::notesChanged, this, [this] {
            Q_EMIT notesChanged();
            Q_EMIT hintChanged();
        });
        connect(store->layout(), &ReferencePageLayout::tabChanged, this, &ReferenceStageModel::tabChanged);
        connect(store->noteFocus(), &ReferenceNoteFocus::activeNoteChanged, this, &ReferenceStageModel::hintChanged);
        connect(store->notes(), &ReferenceNoteList::loadedChanged, this, &ReferenceStageModel::hintChanged);
        connect(store->playback(), &ReferencePlayback::timeMsChanged, this, [this] {
            if (m_store && m_store->isMotion())
                Q_EMIT promptTextChanged();
        });
    }
    Q_EMIT storeChanged();
    Q_EMIT notesChanged();
    Q_EMIT tabChanged();
    Q_EMIT hintChanged();
    Q_EMIT promptTextChanged();
}

QString ReferenceStageModel::helpLine() const
{
    const bool anyPinned = m_store && std::ranges::any_of(m_store->notes()->notes(), &ReferenceNote::isPinned);
    return anyPinned ? QStringLiteral("Click a detail to add an annotation. Drag pins to move them.")
                     : QStringLiteral("Click a detail to add an annotation.");
}

bool ReferenceStageModel::showsHelpLine() const
{
    return m_store && m_store->layout()->tab() == ReferenceStore::Tab::Annotations;
}

bool ReferenceStageModel::showsHint() const
{
    if (!m_store || !m_defaults || m_defaults->boolValue(ReferencePinLayerModel::hintSeenKey))
        return false;
    return !m_store->noteFocus()->hasActiveNote() && m_store->notes()->isLoaded() && m_store->notes()->count() == 0;
}

QString ReferenceStageModel::promptText() const
{
    if (m_store && m_store->isMotion())
        return QStringLiteral("Click the video to pin a note at ") + formatPlaybackTime(m_store->playback()->timeMs());
    return QStringLiteral("Click a detail to pin your annotation");
}

QString ReferenceStageModel::expandHelp() const
{
    return m_store && m_store->isMotion() ? QStringLiteral("Play it large")
                                          : QStringLiteral("See it full size, zoom and scroll");
}

void ReferenceStageModel::dismissHint()
{
    if (m_defaults)
        m_defaults->setBool(ReferencePinLayerModel::hintSeenKey, true);
}
