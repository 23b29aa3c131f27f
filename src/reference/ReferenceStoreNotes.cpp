// The reference page's annotations: placing, writing, editing, moving and deleting them.

#include "ReferenceStore.h"

#include "Analytics.h"
#include "TextMetrics.h"
#include "UuidText.h"

namespace {

std::optional<double> clamped(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    if (!(*value >= 0)) // negative or not a number
        return 0.0;
    return std::min(*value, 1.0);
}

std::optional<double> number(const QVariant &value)
{
    bool ok = false;
    const double read = value.toDouble(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<double>(read) : std::nullopt;
}

QString target(bool pinned)
{
    return pinned ? QStringLiteral("point") : QStringLiteral("whole");
}

} // namespace

void ReferenceStore::pauseClip()
{
    if (m_entry.motionVersion)
        m_playback->pause();
}

void ReferenceStore::startNote(std::optional<double> x, std::optional<double> y)
{
    m_layout->setIsPlacingPin(false);
    m_layout->setTab(Tab::Annotations);
    m_layout->setIsPanelHidden(false);
    m_noteFocus->setSelectedNoteID(std::nullopt);
    m_noteFocus->setJustSavedNoteID(std::nullopt);
    pauseClip();
    if (!m_noteFocus->composer()) {
        NoteComposer composer;
        composer.x = clamped(x);
        composer.y = clamped(y);
        if (m_entry.motionVersion)
            composer.timestampMs = qint64(std::max(0.0, m_playback->timeMs()));
        m_noteFocus->setComposer(composer);
        Analytics::track(AnalyticsEvent::designAnnotationStarted,
                         {{QStringLiteral("sample_id"), UuidText::lower(m_entry.id)},
                          {QStringLiteral("target"), target(x.has_value())}});
        return;
    }
    if (x && y) {
        NoteComposer moved = *m_noteFocus->composer();
        moved.x = clamped(x);
        moved.y = clamped(y);
        m_noteFocus->setComposer(moved);
    }
}

void ReferenceStore::startNoteAt(const QVariant &x, const QVariant &y)
{
    startNote(number(x), number(y));
}

void ReferenceStore::startPlacingPin()
{
    m_noteFocus->setComposer(std::nullopt);
    m_noteFocus->setSelectedNoteID(std::nullopt);
    m_noteFocus->setJustSavedNoteID(std::nullopt);
    m_layout->setTab(Tab::Annotations);
    m_layout->setIsPanelHidden(false);
    pauseClip();
    m_layout->setIsPlacingPin(true);
}

QList<std::pair<int, ReferenceNote>> ReferenceStore::pinnedNotes() const
{
    QList<std::pair<int, ReferenceNote>> pinned;
    const QList<ReferenceNote> &notes = m_notes->notes();
    for (int i = 0; i < notes.size(); ++i) {
        if (notes.at(i).isPinned())
            pinned.append({i + 1, notes.at(i)});
    }
    return pinned;
}

void ReferenceStore::selectNote(const ReferenceNote &note)
{
    m_layout->setIsPlacingPin(false);
    m_noteFocus->setComposer(std::nullopt);
    m_noteFocus->setJustSavedNoteID(std::nullopt);
    m_noteFocus->setSelectedNoteID(note.id);
    m_layout->setTab(Tab::Annotations);
    if (note.timestampMs)
        m_playback->seek(double(*note.timestampMs), true);
}

void ReferenceStore::selectNoteWithID(const QUuid &id)
{
    if (const std::optional<ReferenceNote> note = m_notes->note(id))
        selectNote(*note);
}

void ReferenceStore::editSelectedNote()
{
    const std::optional<ReferenceNote> note = selectedNote();
    if (!note)
        return;
    m_noteFocus->setComposer(NoteComposer{note->id, note->x, note->y, note->timestampMs, note->body});
    m_noteFocus->setSelectedNoteID(std::nullopt);
    m_noteFocus->setJustSavedNoteID(std::nullopt);
}

QCoro::Task<> ReferenceStore::saveNote()
{
    if (!m_noteFocus->composer() || m_noteFocus->isSavingNote() || !m_services.client)
        co_return;
    const NoteComposer composer = *m_noteFocus->composer();
    const QString text = TextMetrics::leftGraphemes(composer.text.trimmed(), noteLimit);
    if (text.isEmpty())
        co_return;
    const Self self(this);
    m_noteFocus->setIsSavingNote(true);
    const std::optional<ReferenceNote> edited = composer.editingID ? m_notes->note(*composer.editingID) : std::nullopt;
    if (edited) {
        QCoro::Task<ReferenceService::Result<void>> update
            = ReferenceService::updateNote(m_services.client, edited->id, text, composer.x, composer.y, m_life);
        const ReferenceService::Result<void> updated = co_await std::move(update);
        if (!self)
            co_return;
        if (updated) {
            if (std::optional<ReferenceNote> note = m_notes->note(edited->id)) {
                note->body = text;
                note->x = composer.x;
                note->y = composer.y;
                m_notes->replace(*note);
            }
        }
        finishSave(updated.has_value(), edited->id, false, false);
        co_return;
    }
    const ReferenceNote note{QUuid::createUuid(), text, composer.x, composer.y, composer.timestampMs,
                             QDateTime::currentDateTimeUtc()};
    QCoro::Task<ReferenceService::Result<void>> insert
        = ReferenceService::insertNote(m_services.client, note, m_entry.id, m_entry.motionVersion, m_life);
    const ReferenceService::Result<void> inserted = co_await std::move(insert);
    if (!self)
        co_return;
    if (inserted)
        m_notes->append(note);
    finishSave(inserted.has_value(), note.id, true, composer.x && composer.y);
}

void ReferenceStore::finishSave(bool saved, const QUuid &id, bool isNew, bool pinned)
{
    m_noteFocus->setIsSavingNote(false);
    if (!saved) {
        m_notes->setError(saveNoteErrorMessage);
        return;
    }
    m_noteFocus->setComposer(std::nullopt);
    m_noteFocus->setSelectedNoteID(id);
    m_noteFocus->setJustSavedNoteID(id);
    m_notes->setError(std::nullopt);
    if (isNew)
        Analytics::track(AnalyticsEvent::designAnnotationSaved,
                         {{QStringLiteral("sample_id"), UuidText::lower(m_entry.id)},
                          {QStringLiteral("target"), target(pinned)}});
}

void ReferenceStore::startSaveNote()
{
    saveNote(); // runs on by itself
}

QCoro::Task<> ReferenceStore::moveNote(QUuid id, double x, double y)
{
    const std::optional<ReferenceNote> before = m_notes->note(id);
    if (!before || !m_services.client)
        co_return;
    const Self self(this);
    ReferenceNote moved = *before;
    moved.x = clamped(x);
    moved.y = clamped(y);
    m_notes->replace(moved);
    QCoro::Task<ReferenceService::Result<void>> update
        = ReferenceService::updateNote(m_services.client, id, before->body, moved.x, moved.y, m_life);
    const ReferenceService::Result<void> updated = co_await std::move(update);
    if (!self || updated)
        co_return;
    // Back to where it was, when the note is still there.
    m_notes->replace(*before);
    m_notes->setError(moveNoteErrorMessage);
}

void ReferenceStore::startMoveNote(const QUuid &id, double x, double y)
{
    moveNote(id, x, y); // runs on by itself
}

QCoro::Task<> ReferenceStore::deleteNote(QUuid id)
{
    if (!m_services.client)
        co_return;
    const Self self(this);
    const QList<ReferenceNote> before = m_notes->notes();
    if (m_noteFocus->selectedNoteID() == id) {
        m_noteFocus->setSelectedNoteID(std::nullopt);
        m_noteFocus->setJustSavedNoteID(std::nullopt);
    }
    while (m_notes->remove(id)) {
    }
    QCoro::Task<ReferenceService::Result<void>> remove = ReferenceService::deleteNote(m_services.client, id, m_life);
    const ReferenceService::Result<void> removed = co_await std::move(remove);
    if (self && !removed)
        m_notes->setNotes(before);
}

void ReferenceStore::startDeleteNote(const QUuid &id)
{
    deleteNote(id); // runs on by itself
}
