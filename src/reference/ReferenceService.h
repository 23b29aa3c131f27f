#pragma once

#include "CancelToken.h"
#include "LibraryFailure.h"
#include "ReferenceAuthor.h"
#include "ReferenceCollectionLink.h"
#include "ReferenceComment.h"
#include "ReferenceDetail.h"
#include "ReferenceNote.h"
#include "ReferencePerson.h"
#include "RelatedReference.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <optional>

class BackendClient;
class QNetworkAccessManager;

// What a reference page reads and writes about one design, as stateless operations on the
// backend client (and, for similar designs, the web host). Each decodes the rows it reads into
// its own records. Ids go into filters as upper-case UUID text, into web paths in lower case.
// Operations that need a signed-in user read it from the client without a request.
namespace ReferenceService {

template<typename T>
using Result = std::expected<T, LibraryFailure>;

// The first page of a list and the number of all its rows.
template<typename T>
struct Page
{
    QList<T> items;
    qint64 total = 0;
};

struct Detail
{
    ReferenceDetail detail;
    std::optional<ReferenceAuthor> author; // none when the owner's profile cannot be read
    // The owner keeps their profile private: it was read and is not shown to this person.
    bool authorIsPrivate = false;
};

struct Related
{
    QList<RelatedReference> similar;
    QList<RelatedReference> byAuthor;
};

// Where the service's web API is reached: plain requests, no session.
struct WebApi
{
    QPointer<QNetworkAccessManager> network;
    QUrl webHost;
};

// The signed-in user's id (no request); none when nobody is signed in.
std::optional<QUuid> signedInUser(const BackendClient *client);

// The design's "samples" row and its owner's profile. Fails when the row cannot be read.
QCoro::Task<Result<Detail>> fetchDetail(BackendClient *client, QUuid designID, CancelToken cancel);
// The public collections holding the design (24 at most, newest addition first), with their
// owners and covers, and the number of all of them.
QCoro::Task<Result<Page<ReferenceCollectionLink>>> fetchCollections(BackendClient *client, QUuid designID,
                                                                    CancelToken cancel);
// GET "<web host>/api/samples/<id>/similar" with no header, 20 s at most; the answer is read
// whatever its status.
QCoro::Task<Result<Related>> fetchSimilar(WebApi web, QUuid designID, CancelToken cancel);
// People with public profiles who saved the design (24 at most, newest first), and their total.
// A person's id here is the save row's id.
QCoro::Task<Result<Page<ReferencePerson>>> fetchSavers(BackendClient *client, QUuid designID, CancelToken cancel);
// Records one view by the signed-in user; nothing when signed out; never fails.
QCoro::Task<> recordView(BackendClient *client, QUuid designID, CancelToken cancel);
// False without a request when signed out.
QCoro::Task<Result<bool>> isFollowing(BackendClient *client, QUuid personID, CancelToken cancel);
// Follows ("23505", already following, is success) or unfollows. Nothing is sent when signed
// out or for the signed-in user's own id.
QCoro::Task<Result<void>> setFollowing(BackendClient *client, bool follow, QUuid personID, CancelToken cancel);
// False without a request when signed out.
QCoro::Task<Result<bool>> isSaved(BackendClient *client, QUuid designID, CancelToken cancel);

// The signed-in user's annotations on the design, oldest first, 100 at most; empty without a
// request when signed out.
QCoro::Task<Result<QList<ReferenceNote>>> fetchNotes(BackendClient *client, QUuid designID, CancelToken cancel);
// Writes a new annotation (the note's id is the row's); the moment goes with `mediaVersion`
// only when both are present. Signed out: a cancellation, nothing sent.
QCoro::Task<Result<void>> insertNote(BackendClient *client, ReferenceNote note, QUuid designID,
                                     std::optional<QString> mediaVersion, CancelToken cancel);
// Sets exactly "body", "x" and "y" (null when absent) of the user's annotation.
QCoro::Task<Result<void>> updateNote(BackendClient *client, QUuid noteID, QString body, std::optional<double> x,
                                     std::optional<double> y, CancelToken cancel);
QCoro::Task<Result<void>> deleteNote(BackendClient *client, QUuid noteID, CancelToken cancel);

// The discussion, oldest first, 50 at most, with the moments of its comments (which are left
// out when they cannot be read).
QCoro::Task<Result<QList<ReferenceComment>>> fetchComments(BackendClient *client, QUuid designID, CancelToken cancel);
// Posts a comment as the signed-in user, with its moment only when a media version goes with
// it, and returns it with the user's profile as author (none when that cannot be read).
QCoro::Task<Result<ReferenceComment>> postComment(BackendClient *client, QUuid designID, QString body,
                                                  std::optional<qint64> timestampMs,
                                                  std::optional<QString> mediaVersion, CancelToken cancel);
// Deletes one of the signed-in user's comments; a comment that was not deleted (someone
// else's, or gone) is a failure.
QCoro::Task<Result<void>> deleteComment(BackendClient *client, QUuid commentID, CancelToken cancel);

} // namespace ReferenceService
