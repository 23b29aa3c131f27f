#include "ReferenceAnnotationCardModel.h"

#include "AlertPresenter.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "PlaybackTime.h"
#include "ReferenceStore.h"

ReferenceAnnotationCardModel::ReferenceAnnotationCardModel(QObject *parent)
    : QObject(parent)
{
}

void ReferenceAnnotationCardModel::setStore(ReferenceStore *store)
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
        for (auto signal : {&ReferenceNoteFocus::composerChanged, &ReferenceNoteFocus::activeNoteChanged,
                            &ReferenceNoteFocus::justSavedNoteIDChanged, &ReferenceNoteFocus::isSavingNoteChanged})
            connect(store->noteFocus(), signal, this, &ReferenceAnnotationCardModel::changed);
        connect(store->notes(), &ReferenceNoteList::notesChanged, this, &ReferenceAnnotationCardModel::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

void ReferenceAnnotationCardModel::setMcp(MCPStatusService *mcp)
{
    if (m_mcp == mcp)
        return;
    if (m_mcp)
        disconnect(m_mcp, nullptr, this, nullptr);
    m_mcp = mcp;
    if (mcp)
        connect(mcp, &MCPStatusService::statusChanged, this, &ReferenceAnnotationCardModel::footerChanged);
    Q_EMIT mcpChanged();
    Q_EMIT footerChanged();
}

void ReferenceAnnotationCardModel::setAlerts(AlertPresenter *alerts)
{
    if (m_alerts == alerts)
        return;
    m_alerts = alerts;
    Q_EMIT alertsChanged();
}

ReferenceAnnotationCardModel::Section ReferenceAnnotationCardModel::section() const
{
    if (!m_store)
        return Section::None;
    if (m_store->noteFocus()->hasComposer())
        return Section::Composer;
    return m_store->selectedNote() ? Section::Note : Section::None;
}

QString ReferenceAnnotationCardModel::title() const
{
    if (m_store && m_store->noteFocus()->composer())
        return m_store->noteFocus()->composer()->editingID ? QStringLiteral("Edit annotation") : QStringLiteral("Add annotation");
    return showsSavedCheck() ? QStringLiteral("Annotation saved") : QStringLiteral("Your annotation");
}

bool ReferenceAnnotationCardModel::showsSavedCheck() const
{
    return m_store && !m_store->noteFocus()->composer() && m_store->noteFocus()->justSavedNoteID();
}

QString ReferenceAnnotationCardModel::composerHint() const
{
    if (!m_store || !m_store->noteFocus()->composer())
        return {};
    const ReferenceStore::NoteComposer &composer = *m_store->noteFocus()->composer();
    const bool pinned = composer.x && composer.y;
    if (!m_store->isMotion()) {
        return pinned ? QStringLiteral("Pinned to a detail in this image. Drag the pin to move it.")
                      : QStringLiteral("About the whole image. Click a detail to pin it there.");
    }
    const QString prefix = composer.timestampMs
                               ? QStringLiteral("At ") + formatPlaybackTime(double(*composer.timestampMs)) + QStringLiteral(". ")
                               : QString();
    return prefix + (pinned ? QStringLiteral("Pinned to a detail in this frame. Drag the pin to move it.")
                            : QStringLiteral("Click the video to pin this to a detail."));
}

QString ReferenceAnnotationCardModel::saveLabel() const
{
    if (m_store && m_store->noteFocus()->isSavingNote())
        return QStringLiteral("Saving…");
    const bool editing = m_store && m_store->noteFocus()->composer() && m_store->noteFocus()->composer()->editingID;
    return editing ? QStringLiteral("Save changes") : QStringLiteral("Save annotation");
}

bool ReferenceAnnotationCardModel::canSave() const
{
    return m_store && m_store->noteFocus()->composer() && !m_store->noteFocus()->isSavingNote() && !m_store->noteFocus()->composer()->text.trimmed().isEmpty();
}

QString ReferenceAnnotationCardModel::noteBody() const
{
    const std::optional<ReferenceNote> note = m_store ? m_store->selectedNote() : std::nullopt;
    return note ? note->body : QString();
}

QString ReferenceAnnotationCardModel::noteMoment() const
{
    const std::optional<ReferenceNote> note = m_store ? m_store->selectedNote() : std::nullopt;
    if (!note || !note->timestampMs)
        return {};
    return QStringLiteral("At ") + formatPlaybackTime(double(*note->timestampMs));
}

bool ReferenceAnnotationCardModel::showsSavedLine() const
{
    const std::optional<ReferenceNote> note = m_store ? m_store->selectedNote() : std::nullopt;
    return note && m_store->noteFocus()->justSavedNoteID() == note->id;
}

bool ReferenceAnnotationCardModel::showsConnect() const
{
    return m_mcp && m_mcp->statusKind() == MCPStatusService::StatusKind::NotConnected;
}

QString ReferenceAnnotationCardModel::footerText() const
{
    return showsConnect() ? QStringLiteral("Private to you ·") : QStringLiteral("Private · Available through Vorla MCP");
}

void ReferenceAnnotationCardModel::save()
{
    if (canSave())
        m_store->saveNote(); // runs on by itself
}

void ReferenceAnnotationCardModel::confirmDelete()
{
    if (m_store && m_store->selectedNote())
        askToDelete(this, m_alerts); // runs on by itself
}

QCoro::Task<> ReferenceAnnotationCardModel::askToDelete(QPointer<ReferenceAnnotationCardModel> self,
                                                        QPointer<AlertPresenter> alerts)
{
    if (!alerts) // nothing is deleted without asking
        co_return;
    QCoro::Task<bool> ask = alerts->confirm(deleteTitle, deleteMessage, QStringLiteral("Delete"), true);
    const bool confirmed = co_await std::move(ask);
    // The note selected now: the selection may have gone while the alert was open.
    if (!confirmed || !self || !self->m_store)
        co_return;
    if (const std::optional<ReferenceNote> note = self->m_store->selectedNote())
        self->m_store->deleteNote(note->id); // runs on by itself
}

void ReferenceAnnotationCardModel::connectMcp() const
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openAITools);
}
