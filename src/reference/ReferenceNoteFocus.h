#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// The note a reference page works on: the composer open for a new note or the edit of one,
// the selected note, the one just saved, the one highlighted under the pointer, and whether a
// save runs. The reference store owns one and moves it as notes open, save and close.
class ReferenceNoteFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reference store owns its note focus")
    Q_PROPERTY(bool hasActiveNote READ hasActiveNote NOTIFY activeNoteChanged)
    Q_PROPERTY(QUuid selectedNoteID READ selectedNoteIDValue WRITE setSelectedNoteIDValue NOTIFY activeNoteChanged)
    Q_PROPERTY(bool isSavingNote READ isSavingNote NOTIFY isSavingNoteChanged)
    Q_PROPERTY(bool hasComposer READ hasComposer NOTIFY composerChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerChanged)
    Q_PROPERTY(QUuid highlightedNoteID READ highlightedNoteIDValue NOTIFY highlightedNoteIDChanged)
    Q_PROPERTY(QUuid justSavedNoteID READ justSavedNoteIDValue NOTIFY justSavedNoteIDChanged)

public:
    // The open note composer: a new note (no editing id) or the edit of one; x and y absent for
    // a note on the whole design, the moment absent on a still.
    struct NoteComposer
    {
        std::optional<QUuid> editingID;
        std::optional<double> x;
        std::optional<double> y;
        std::optional<qint64> timestampMs;
        QString text;

        friend bool operator==(const NoteComposer &, const NoteComposer &) = default;
    };

    using QObject::QObject;

    const std::optional<NoteComposer> &composer() const { return m_composer; }
    void setComposer(const std::optional<NoteComposer> &composer);
    bool hasComposer() const { return m_composer.has_value(); }
    QString composerText() const { return m_composer ? m_composer->text : QString(); }
    void setComposerText(const QString &text);
    // Edits the open composer in place (observers hear of one change); refused while its note
    // is being saved, so that nothing typed then is lost when the save closes the composer.
    template<typename Edit>
    bool modifyComposer(Edit edit)
    {
        if (!m_composer || m_isSavingNote)
            return false;
        NoteComposer changed = *m_composer;
        edit(changed);
        setComposer(changed);
        return true;
    }

    const std::optional<QUuid> &selectedNoteID() const { return m_selectedNoteID; }
    void setSelectedNoteID(const std::optional<QUuid> &id);
    QUuid selectedNoteIDValue() const { return m_selectedNoteID.value_or(QUuid()); }
    void setSelectedNoteIDValue(const QUuid &id);
    const std::optional<QUuid> &justSavedNoteID() const { return m_justSavedNoteID; }
    void setJustSavedNoteID(const std::optional<QUuid> &id);
    QUuid justSavedNoteIDValue() const { return m_justSavedNoteID.value_or(QUuid()); }
    const std::optional<QUuid> &highlightedNoteID() const { return m_highlightedNoteID; }
    void setHighlightedNoteID(const std::optional<QUuid> &id);
    QUuid highlightedNoteIDValue() const { return m_highlightedNoteID.value_or(QUuid()); }
    // From QML: a null id highlights none.
    Q_INVOKABLE void setHighlightedNote(const QUuid &id);
    bool isSavingNote() const { return m_isSavingNote; }
    void setIsSavingNote(bool saving);
    bool hasActiveNote() const { return m_composer.has_value() || m_selectedNoteID.has_value(); }

Q_SIGNALS:
    void composerChanged();
    // The composer opened or closed, the selection changed, or the notes changed under it.
    void activeNoteChanged();
    void justSavedNoteIDChanged();
    void highlightedNoteIDChanged();
    void isSavingNoteChanged();

private:
    std::optional<NoteComposer> m_composer;
    std::optional<QUuid> m_selectedNoteID;
    std::optional<QUuid> m_justSavedNoteID;
    std::optional<QUuid> m_highlightedNoteID;
    bool m_isSavingNote = false;
};
