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
    , m_noteFocus(new ReferenceNoteFocus(this))
{
    connect(m_notes, &ReferenceNoteList::notesChanged, m_noteFocus, &ReferenceNoteFocus::activeNoteChanged);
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

std::optional<ReferenceNote> ReferenceStore::selectedNote() const
{
    if (!m_noteFocus->selectedNoteID())
        return std::nullopt;
    return m_notes->note(*m_noteFocus->selectedNoteID());
}

void ReferenceStore::dismissNote()
{
    if (m_noteFocus->isSavingNote())
        return;
    if (m_noteFocus->composer() && m_noteFocus->composer()->editingID) {
        const QUuid edited = *m_noteFocus->composer()->editingID;
        m_noteFocus->setComposer(std::nullopt);
        m_noteFocus->setSelectedNoteID(edited);
        return;
    }
    m_noteFocus->setComposer(std::nullopt);
    m_noteFocus->setSelectedNoteID(std::nullopt);
    m_noteFocus->setJustSavedNoteID(std::nullopt);
}

void ReferenceStore::unloadPlayback()
{
    m_playback->unload();
}
