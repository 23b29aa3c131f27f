#pragma once

#include "CancelToken.h"
#include "ReferenceAuthor.h"
#include "ReferenceCollectionLink.h"
#include "ReferenceCommentList.h"
#include "ReferenceDetail.h"
#include "ReferenceEntry.h"
#include "ReferenceNoteFocus.h"
#include "ReferenceNoteList.h"
#include "ReferencePageLayout.h"
#include "ReferencePerson.h"
#include "ReferencePlayback.h"
#include "ReferenceRelations.h"
#include "ReferenceService.h"
#include "RelatedReference.h"
#include "TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <chrono>
#include <optional>

class BackendClient;

// The model of one reference page: the design's entry, its loaded detail and author, the
// follow and saved state. The parts of the page with state of their own are small objects the
// store owns and drives: the note being written or selected (ReferenceNoteFocus), the discussion
// (ReferenceCommentList) and annotations (ReferenceNoteList) with their load state, savers,
// collections and related designs (ReferenceRelations), the page's layout (ReferencePageLayout)
// and its clip player (ReferencePlayback). The main window makes a new one for every page it
// opens (handing it its services) and unloads its playback before replacing or closing the
// page; the entry never changes.
//
// Loading runs six tasks at once, each applying its own answer as it arrives; each area keeps
// its own error line. A task finds its store through a QPointer after every wait: a store let
// go while its load runs is never touched again, and its requests are cancelled.
class ReferenceStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates reference stores")
    Q_PROPERTY(QString entryName READ entryName CONSTANT)
    Q_PROPERTY(QString entryID READ entryID CONSTANT)
    Q_PROPERTY(QString entryOrigin READ entryOrigin CONSTANT)
    Q_PROPERTY(bool isMotion READ isMotion CONSTANT)
    Q_PROPERTY(QUrl imageURL READ imageURL CONSTANT)
    Q_PROPERTY(QUrl videoURL READ videoURL CONSTANT)
    // The loaded detail's name, else the entry's.
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(bool isOwnedByCurrentUser READ isOwnedByCurrentUser NOTIFY detailChanged)
    Q_PROPERTY(bool authorIsPrivate READ authorIsPrivate NOTIFY authorChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(ReferenceCommentList *comments READ comments CONSTANT)
    Q_PROPERTY(ReferenceNoteList *notes READ notes CONSTANT)
    // False while unknown or not applicable (hasFollowState says which).
    Q_PROPERTY(bool isFollowing READ isFollowingValue NOTIFY isFollowingChanged)
    Q_PROPERTY(bool hasFollowState READ hasFollowState NOTIFY isFollowingChanged)
    Q_PROPERTY(bool isSaved READ isSaved WRITE setIsSaved NOTIFY isSavedChanged)
    Q_PROPERTY(bool isSaving READ isSaving WRITE setIsSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QUrl shareURL READ shareURLValue NOTIFY detailChanged)
    Q_PROPERTY(ReferencePlayback *playback READ playback CONSTANT)
    Q_PROPERTY(ReferencePageLayout *layout READ layout CONSTANT)
    Q_PROPERTY(ReferenceRelations *related READ related CONSTANT)
    // The note being written or selected.
    Q_PROPERTY(ReferenceNoteFocus *noteFocus READ noteFocus CONSTANT)

public:
    using Tab = ReferencePageLayout::Tab;

    using NoteComposer = ReferenceNoteFocus::NoteComposer;

    struct Services
    {
        BackendClient *client = nullptr;
        ReferenceService::WebApi web;

        // The process-wide backend client, a shared network manager and the configured web host.
        static Services standard();
    };

    static inline const QString loadErrorMessage = QStringLiteral("Couldn’t load this reference.");
    static inline const QString commentsErrorMessage = QStringLiteral("Couldn’t load the discussion.");
    static inline const QString notesErrorMessage = QStringLiteral("Your annotations are unavailable right now.");
    static inline const QString saveNoteErrorMessage = QStringLiteral("Couldn’t save your annotation. Please try again.");
    static inline const QString moveNoteErrorMessage = QStringLiteral("Couldn’t move that pin. Please try again.");
    static inline const QString postCommentErrorMessage = QStringLiteral("Couldn’t post your comment. Please try again.");
    static constexpr int noteLimit = 4000;    // user-perceived characters
    static constexpr int commentLimit = 1000; // user-perceived characters

    // Without services nothing loads (the page shows its entry).
    explicit ReferenceStore(ReferenceEntry entry, QObject *parent = nullptr);
    ReferenceStore(ReferenceEntry entry, Services services, QObject *parent = nullptr);
    ~ReferenceStore() override;

    const ReferenceEntry &entry() const { return m_entry; }
    QString entryName() const { return m_entry.name; }
    // The design's id in upper-case text.
    QString entryID() const;
    QString entryOrigin() const { return m_entry.origin; }
    bool isMotion() const { return m_entry.motionVersion.has_value(); }
    QUrl imageURL() const { return m_entry.imageURL().value_or(QUrl()); }
    QUrl videoURL() const { return m_entry.videoURL(m_services.web.webHost).value_or(QUrl()); }
    QString title() const { return m_detail ? m_detail->name : m_entry.name; }

    // MARK: Loaded data
    const std::optional<ReferenceDetail> &detail() const { return m_detail; }
    bool hasDetail() const { return m_detail.has_value(); }
    const std::optional<ReferenceAuthor> &author() const { return m_author; }
    // The owner keeps their profile private: the page shows neither their name nor a follow.
    bool authorIsPrivate() const { return m_authorIsPrivate; }
    bool isOwnedByCurrentUser() const;
    const std::optional<QString> &loadError() const { return m_loadError; }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    // Savers, collections, similar designs and more by the author.
    ReferenceRelations *related() const { return m_related; }
    ReferenceCommentList *comments() const { return m_comments; }
    ReferenceNoteList *notes() const { return m_notes; }
    const std::optional<bool> &isFollowing() const { return m_isFollowing; }
    bool isFollowingValue() const { return m_isFollowing.value_or(false); }
    bool hasFollowState() const { return m_isFollowing.has_value(); }
    bool isSaved() const { return m_isSaved; }
    void setIsSaved(bool saved);
    bool isSaving() const { return m_isSaving; }
    void setIsSaving(bool saving);

    // The loaded author, else one made from the entry's author fields (with a fresh random
    // id on every read), else none.
    std::optional<ReferencePerson> authorPerson() const;
    // "<web host>/<username>/<id in lower case>" for the author's username; none without one.
    std::optional<QUrl> shareURL() const;
    QUrl shareURLValue() const { return shareURL().value_or(QUrl()); }
    // The web host the page's links are made on.
    QUrl webHost() const;

    // MARK: Interface state
    ReferenceNoteFocus *noteFocus() const { return m_noteFocus; }
    ReferencePageLayout *layout() const { return m_layout; }
    // The selected note, when it is still in the list.
    std::optional<ReferenceNote> selectedNote() const;
    // Closes the composer (an edited note stays selected) or clears the selection; nothing
    // while a note is being saved.
    Q_INVOKABLE void dismissNote();

    // The areas' load state and error lines, as the load sets them (and page snapshots).

    // MARK: Annotations
    // Opens a composer at the point (fractions of the media, clamped into 0…1; none for the
    // whole design), on a clip at the paused playhead; with a composer open, moves its pin.
    void startNote(std::optional<double> x, std::optional<double> y);
    // From QML: numbers, or undefined for the whole design.
    Q_INVOKABLE void startNoteAt(const QVariant &x, const QVariant &y);
    // The next click on the media places a pin.
    Q_INVOKABLE void startPlacingPin();
    // The pinned notes with their numbers: a note's position in the whole list, from 1.
    QList<std::pair<int, ReferenceNote>> pinnedNotes() const;
    void selectNote(const ReferenceNote &note);
    Q_INVOKABLE void selectNoteWithID(const QUuid &id);
    Q_INVOKABLE void editSelectedNote();
    // Writes the composer's note (new or edited); nothing for an empty text or while a save runs.
    QCoro::Task<> saveNote();
    Q_INVOKABLE void startSaveNote();
    // Moves a saved note's pin at once, and back when the request fails.
    QCoro::Task<> moveNote(QUuid id, double x, double y);
    Q_INVOKABLE void startMoveNote(const QUuid &id, double x, double y);
    // Removes the note at once, and puts the list back when the request fails.
    QCoro::Task<> deleteNote(QUuid id);
    Q_INVOKABLE void startDeleteNote(const QUuid &id);

    // MARK: Comments
    // Posts the trimmed text (cut to 1000 characters), with the playhead as its moment when
    // asked on a clip; true when it was posted.
    QCoro::Task<bool> postComment(QString text, bool attachMoment);
    // Removes the comment at once, and puts the list back when the request fails.
    QCoro::Task<> deleteComment(QUuid id);
    Q_INVOKABLE void startDeleteComment(const QUuid &id);
    // The signed-in user's id (none when signed out), for "mine" marks.
    std::optional<QUuid> signedInUser() const;

    ReferencePlayback *playback() const { return m_playback; }
    // Stops the page's clip at once and lets go of its media.
    void unloadPlayback();

    // MARK: Operations
    // Loads every section at once; returns when all six have finished. Never fails: each area
    // shows its own error line.
    QCoro::Task<> load();
    // Loads the page (load(), running on by itself) and, the first time, follows its discussion
    // through the change feed while the store lives: a comment someone adds or removes shows a
    // moment later.
    Q_INVOKABLE void startLoad();
    // The signed-in user saved (or unsaved) the design from this page: the count moves by one
    // at once and the savers are read again.
    void countOwnSave(bool saved);
    static constexpr std::chrono::milliseconds discussionPause{400};
    // Follows or unfollows the author at once, and back when the request fails. Nothing while
    // the follow state is unknown or nobody is signed in.
    QCoro::Task<> toggleFollow();
    Q_INVOKABLE void startToggleFollow();

Q_SIGNALS:
    void detailChanged();
    void authorChanged();
    void loadErrorChanged();
    void isFollowingChanged();
    void isSavedChanged();
    void isSavingChanged();

private:
    using Self = QPointer<ReferenceStore>;

    static QCoro::Task<> loadDetail(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadComments(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadNotes(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadRelated(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadSaversAndCollections(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadSavedState(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> loadSavers(Self store, Services services, QUuid id, CancelToken cancel);
    static QCoro::Task<> discussionFeed(Self store, Services services, QUuid id, CancelToken token);
    static QCoro::Task<> catchUpDiscussion(Self store, Services services, QUuid id, CancelToken token);
    void followDiscussion();
    void discussionChanged();

    void setDetail(const ReferenceDetail &detail);
    void setAuthor(const std::optional<ReferenceAuthor> &author, bool isPrivate = false);
    void setLoadError(const std::optional<QString> &error);
    void setIsFollowing(const std::optional<bool> &following);
    void pauseClip();
    void finishSave(bool saved, const QUuid &id, bool isNew, bool pinned);

    ReferenceEntry m_entry;
    Services m_services;
    CancelToken m_life = CancelToken::create();
    std::optional<ReferenceDetail> m_detail;
    std::optional<ReferenceAuthor> m_author;
    bool m_authorIsPrivate = false;
    TaskHandle m_discussionFeed;
    TaskHandle m_discussionCatchUp;
    std::optional<QString> m_loadError;
    ReferenceCommentList *m_comments;
    ReferenceNoteList *m_notes;
    std::optional<bool> m_isFollowing;
    bool m_isSaved = false;
    bool m_isSaving = false;
    ReferencePlayback *m_playback;
    ReferencePageLayout *m_layout;
    ReferenceRelations *m_related;
    ReferenceNoteFocus *m_noteFocus;
};
