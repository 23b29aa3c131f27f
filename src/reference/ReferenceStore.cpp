#include "ReferenceStore.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "ReferenceLinks.h"
#include "ServiceEndpoints.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <algorithm>


// MARK: ReferenceStore

ReferenceStore::Services ReferenceStore::Services::standard()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return Services{&backendClient(), {shared, ServiceEndpoints::current().webHost}};
}

ReferenceStore::ReferenceStore(ReferenceEntry entry, QObject *parent)
    : ReferenceStore(std::move(entry), Services{}, parent)
{
}

ReferenceStore::ReferenceStore(ReferenceEntry entry, Services services, QObject *parent)
    : QObject(parent)
    , m_entry(std::move(entry))
    , m_services(std::move(services))
    , m_comments(new ReferenceCommentList(this))
    , m_notes(new ReferenceNoteList(this))
    , m_playback(new ReferencePlayback(this))
    , m_layout(new ReferencePageLayout(m_entry.opensAnnotations ? Tab::Annotations : Tab::Discussion, this))
    , m_related(new ReferenceRelations(this))
{
    connect(m_notes, &ReferenceNoteList::notesChanged, this, &ReferenceStore::activeNoteChanged);
    m_playback->useSession(m_services.client, m_services.web.network, m_services.web.webHost);
}

// Requests still in flight for this page end here; their tasks find the store gone.
ReferenceStore::~ReferenceStore()
{
    m_life.cancel();
    m_discussionFeed.cancel();
    m_discussionCatchUp.cancel();
}

bool ReferenceStore::isOwnedByCurrentUser() const
{
    return m_detail && m_detail->isOwnedBy(ReferenceService::signedInUser(m_services.client));
}

std::optional<ReferencePerson> ReferenceStore::authorPerson() const
{
    if (m_author)
        return m_author->person;
    // What the owner keeps private is not shown from elsewhere either.
    if (m_authorIsPrivate)
        return std::nullopt;
    if (!m_entry.authorUsername && !m_entry.authorDisplayName)
        return std::nullopt;
    return ReferencePerson{QUuid::createUuid(), m_entry.authorUsername, m_entry.authorDisplayName,
                           m_entry.authorAvatarPath};
}

std::optional<QUrl> ReferenceStore::shareURL() const
{
    const std::optional<ReferencePerson> person = authorPerson();
    if (!person || !person->username || person->username->isEmpty())
        return std::nullopt;
    return ReferenceLinks::webPage(webHost(), {*person->username, UuidText::lower(m_entry.id)});
}

QString ReferenceStore::entryID() const
{
    return UuidText::upper(m_entry.id);
}

QUrl ReferenceStore::webHost() const
{
    return m_services.web.webHost.isEmpty() ? ServiceEndpoints::current().webHost : m_services.web.webHost;
}

void ReferenceStore::setDetail(const ReferenceDetail &detail)
{
    m_detail = detail; // every assignment is news: the detail has no equality
    Q_EMIT detailChanged();
}

void ReferenceStore::setAuthor(const std::optional<ReferenceAuthor> &author, bool isPrivate)
{
    m_author = author;
    m_authorIsPrivate = !author && isPrivate;
    Q_EMIT authorChanged();
    Q_EMIT detailChanged(); // the share link follows the author
}

void ReferenceStore::setLoadError(const std::optional<QString> &error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void ReferenceStore::setIsFollowing(const std::optional<bool> &following)
{
    if (m_isFollowing == following)
        return;
    m_isFollowing = following;
    Q_EMIT isFollowingChanged();
}

void ReferenceStore::setIsSaved(bool saved)
{
    if (m_isSaved == saved)
        return;
    m_isSaved = saved;
    Q_EMIT isSavedChanged();
}

void ReferenceStore::setIsSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

void ReferenceStore::setComposer(const std::optional<NoteComposer> &composer)
{
    if (m_composer == composer)
        return;
    const bool opens = m_composer.has_value() != composer.has_value();
    m_composer = composer;
    Q_EMIT composerChanged();
    if (opens)
        Q_EMIT activeNoteChanged();
}

void ReferenceStore::setSelectedNoteID(const std::optional<QUuid> &id)
{
    if (m_selectedNoteID == id)
        return;
    m_selectedNoteID = id;
    Q_EMIT activeNoteChanged();
}

void ReferenceStore::setSelectedNoteIDValue(const QUuid &id)
{
    setSelectedNoteID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void ReferenceStore::setJustSavedNoteID(const std::optional<QUuid> &id)
{
    if (m_justSavedNoteID == id)
        return;
    m_justSavedNoteID = id;
    Q_EMIT justSavedNoteIDChanged();
}

std::optional<ReferenceNote> ReferenceStore::selectedNote() const
{
    if (!m_selectedNoteID)
        return std::nullopt;
    return m_notes->note(*m_selectedNoteID);
}

void ReferenceStore::dismissNote()
{
    if (m_isSavingNote)
        return;
    if (m_composer && m_composer->editingID) {
        const QUuid edited = *m_composer->editingID;
        setComposer(std::nullopt);
        setSelectedNoteID(edited);
        return;
    }
    setComposer(std::nullopt);
    setSelectedNoteID(std::nullopt);
    setJustSavedNoteID(std::nullopt);
}

void ReferenceStore::unloadPlayback()
{
    m_playback->unload();
}
