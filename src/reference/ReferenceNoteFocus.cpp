#include "ReferenceNoteFocus.h"

void ReferenceNoteFocus::setComposer(const std::optional<NoteComposer> &composer)
{
    if (m_composer == composer)
        return;
    const bool opens = m_composer.has_value() != composer.has_value();
    m_composer = composer;
    Q_EMIT composerChanged();
    if (opens)
        Q_EMIT activeNoteChanged();
}

void ReferenceNoteFocus::setComposerText(const QString &text)
{
    modifyComposer([&text](NoteComposer &composer) { composer.text = text; });
}

void ReferenceNoteFocus::setSelectedNoteID(const std::optional<QUuid> &id)
{
    if (m_selectedNoteID == id)
        return;
    m_selectedNoteID = id;
    Q_EMIT activeNoteChanged();
}

void ReferenceNoteFocus::setSelectedNoteIDValue(const QUuid &id)
{
    setSelectedNoteID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void ReferenceNoteFocus::setJustSavedNoteID(const std::optional<QUuid> &id)
{
    if (m_justSavedNoteID == id)
        return;
    m_justSavedNoteID = id;
    Q_EMIT justSavedNoteIDChanged();
}

void ReferenceNoteFocus::setHighlightedNoteID(const std::optional<QUuid> &id)
{
    if (m_highlightedNoteID == id)
        return;
    m_highlightedNoteID = id;
    Q_EMIT highlightedNoteIDChanged();
}

void ReferenceNoteFocus::setHighlightedNote(const QUuid &id)
{
    setHighlightedNoteID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void ReferenceNoteFocus::setIsSavingNote(bool saving)
{
    if (m_isSavingNote == saving)
        return;
    m_isSavingNote = saving;
    Q_EMIT isSavingNoteChanged();
}
