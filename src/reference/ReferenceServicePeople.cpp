// Related designs from the web API, savers, views, follows and the saved state.

#include "ReferenceService.h"

#include "BackendClient.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "NetworkReplyPtr.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace ReferenceService {

namespace {

constexpr int similarTimeoutMs = 20'000;
const QString uniqueViolation = QStringLiteral("23505");

std::expected<Related, DecodingError> decodeRelated(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(DecodingError::notJson);
    if (!document.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = document.object();
    std::optional<QList<RelatedReference>> similar;
    std::optional<QList<RelatedReference>> byAuthor;
    JsonFields::StrictReader reader;
    reader.optional(similar, JsonFields::list<RelatedReference>(object.value(QLatin1String("samples")),
                                                                &RelatedReference::decode));
    reader.optional(byAuthor, JsonFields::list<RelatedReference>(object.value(QLatin1String("more_by_author")),
                                                                 &RelatedReference::decode));
    if (reader.error())
        return std::unexpected(*reader.error());
    return Related{similar.value_or(QList<RelatedReference>()), byAuthor.value_or(QList<RelatedReference>())};
}

// An existence test of the signed-in user's row in `table`: false without a request when
// signed out.
QCoro::Task<Result<bool>> userHasRow(BackendClient *client, QString table, QString userColumn, QString otherColumn,
                                     QUuid otherID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return false;
    const TableQuery query = client->from(table)
                                 .select(QStringLiteral("id"))
                                 .eq(userColumn, UuidText::upper(*user))
                                 .eq(otherColumn, UuidText::upper(otherID))
                                 .limit(1);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    if (!answer->json.isArray())
        co_return libraryFailure(DecodingError::wrongType);
    co_return !answer->rows.isEmpty();
}

std::expected<ReferencePerson, DecodingError> decodeSaver(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = value.toObject();
    const QJsonValue profile = row.value(QLatin1String("profiles"));
    if (!profile.isObject())
        return std::unexpected(profile.isUndefined() || profile.isNull() ? DecodingError::missingValue
                                                                          : DecodingError::wrongType);
    ReferencePerson person;
    JsonFields::StrictReader reader;
    reader.required(person.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    const QJsonObject fields = profile.toObject();
    reader.optional(person.username, JsonFields::string(fields.value(QLatin1String("username"))));
    reader.optional(person.displayName, JsonFields::string(fields.value(QLatin1String("display_name"))));
    reader.optional(person.avatarPath, JsonFields::string(fields.value(QLatin1String("avatar_path"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return person;
}

} // namespace

QCoro::Task<Result<Related>> fetchSimilar(WebApi web, QUuid designID, CancelToken cancel)
{
    const QUrl url = WebHostLink::page(web.webHost, "/api/samples/" + UuidText::lower(designID).toLatin1() + "/similar");
    if (url.isEmpty() || !web.network)
        co_return Related{};
    QNetworkRequest request(url);
    request.setTransferTimeout(similarTimeoutMs);
    NetworkReplyPtr reply(web.network->get(request));
    ReplyEnd end{reply.get(), cancel.state()};
    const bool finished = co_await end;
    if (!finished || cancel.isCancelled())
        co_return libraryFailure(CancellationError());
    // Any answer is read, whatever its status; only a transfer without one fails here.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
                              || reply->error() == QNetworkReply::TimeoutError;
        BackendError error = BackendError::make(timedOut ? BackendErrorKind::Timeout : BackendErrorKind::Network);
        error.networkCode = int(reply->error());
        co_return libraryFailure(error);
    }
    std::expected<Related, DecodingError> related = decodeRelated(reply->readAll());
    if (!related)
        co_return libraryFailure(related.error());
    co_return *related;
}

QCoro::Task<Result<Page<ReferencePerson>>> fetchSavers(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const TableQuery query
        = client->from(QStringLiteral("saves"))
              .select(QStringLiteral("id, profiles!saves_user_id_profiles_fkey!inner(username, display_name, avatar_path)"))
              .count()
              .eq(QStringLiteral("sample_id"), UuidText::upper(designID))
              .eq(QStringLiteral("profiles.is_profile_public"), QStringLiteral("true"))
              .filter(QStringLiteral("profiles.username"), QStringLiteral("not.is"), QStringLiteral("null"))
              .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
              .order(QStringLiteral("id"))
              .range(0, 23);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    std::expected<QList<ReferencePerson>, LibraryFailure> people
        = LibraryPaging::decodeRows<ReferencePerson>(answer->rows, &decodeSaver);
    if (!people)
        co_return std::unexpected(people.error());
    const qint64 total = answer->count.value_or(people->size());
    co_return Page<ReferencePerson>{std::move(*people), total};
}

QCoro::Task<> recordView(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const std::optional<QUuid> viewer = signedInUser(client);
    if (!viewer)
        co_return;
    const QJsonObject row{{QStringLiteral("sample_id"), UuidText::upper(designID)},
                          {QStringLiteral("viewer_id"), UuidText::upper(*viewer)}};
    const TableQuery insert = client->from(QStringLiteral("sample_views")).insert(row);
    // A view that is not recorded leaves no trace.
    const BackendResult answer = co_await insert.execute(cancel);
    Q_UNUSED(answer);
}

QCoro::Task<Result<bool>> isFollowing(BackendClient *client, QUuid personID, CancelToken cancel)
{
    const QString table = QStringLiteral("follows");
    const QString userColumn = QStringLiteral("follower_id");
    const QString personColumn = QStringLiteral("following_id");
    QCoro::Task<Result<bool>> followingTask = userHasRow(client, table, userColumn, personColumn, personID, cancel);
    Result<bool> following = co_await std::move(followingTask);
    co_return following;
}

QCoro::Task<Result<void>> setFollowing(BackendClient *client, bool follow, QUuid personID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user || *user == personID)
        co_return Result<void>();
    const QString follower = UuidText::upper(*user);
    const QString following = UuidText::upper(personID);
    TableQuery query = client->from(QStringLiteral("follows"));
    if (follow)
        query.insert(QJsonObject{{QStringLiteral("follower_id"), follower}, {QStringLiteral("following_id"), following}});
    else
        query.remove().eq(QStringLiteral("follower_id"), follower).eq(QStringLiteral("following_id"), following);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer && !(follow && answer.error().code == uniqueViolation))
        co_return libraryFailure(answer.error());
    co_return Result<void>();
}

QCoro::Task<Result<bool>> isSaved(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const QString table = QStringLiteral("saves");
    const QString userColumn = QStringLiteral("user_id");
    const QString designColumn = QStringLiteral("sample_id");
    QCoro::Task<Result<bool>> savedTask = userHasRow(client, table, userColumn, designColumn, designID, cancel);
    Result<bool> saved = co_await std::move(savedTask);
    co_return saved;
}

} // namespace ReferenceService
