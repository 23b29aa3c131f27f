// The signed-in user's annotations and the public discussion of a design.

#include "ReferenceService.h"

#include "BackendClient.h"
#include "JsonFields.h"
#include "LibraryPaging.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ReferenceService {

namespace {

const QString notesTable = QStringLiteral("vorla_design_annotations");
const QString commentsTable = QStringLiteral("comments");

std::expected<ReferenceNote, DecodingError> decodeNote(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = value.toObject();
    ReferenceNote note;
    JsonFields::StrictReader reader;
    reader.required(note.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.required(note.body, JsonFields::string(row.value(QLatin1String("body"))));
    reader.optional(note.x, JsonFields::number(row.value(QLatin1String("x"))));
    reader.optional(note.y, JsonFields::number(row.value(QLatin1String("y"))));
    reader.optional(note.timestampMs, JsonFields::integer(row.value(QLatin1String("timestamp_ms"))));
    reader.required(note.createdAt, JsonFields::isoDate(row.value(QLatin1String("created_at"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return note;
}

std::expected<ReferenceComment, DecodingError> decodeComment(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = value.toObject();
    ReferenceComment comment;
    JsonFields::StrictReader reader;
    reader.required(comment.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.required(comment.userID, JsonFields::uuid(row.value(QLatin1String("user_id"))));
    reader.required(comment.body, JsonFields::string(row.value(QLatin1String("body"))));
    reader.required(comment.createdAt, JsonFields::isoDate(row.value(QLatin1String("created_at"))));
    reader.optional(comment.author, JsonFields::record<ReferencePerson>(row.value(QLatin1String("author")),
                                                                        &ReferencePerson::decode));
    if (reader.error())
        return std::unexpected(*reader.error());
    return comment;
}

struct Moment
{
    QUuid id;
    std::optional<qint64> timestampMs;
    std::optional<qint64> endTimestampMs;
};

std::expected<Moment, DecodingError> decodeMoment(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject row = value.toObject();
    Moment moment;
    JsonFields::StrictReader reader;
    reader.required(moment.id, JsonFields::uuid(row.value(QLatin1String("id"))));
    reader.optional(moment.timestampMs, JsonFields::integer(row.value(QLatin1String("timestamp_ms"))));
    reader.optional(moment.endTimestampMs, JsonFields::integer(row.value(QLatin1String("end_timestamp_ms"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    return moment;
}

// The moments of the comments, in place; an unreadable answer leaves them without.
QCoro::Task<QList<ReferenceComment>> withMoments(BackendClient *client, QList<ReferenceComment> comments,
                                                 CancelToken cancel)
{
    QStringList ids;
    for (const ReferenceComment &comment : comments)
        ids.append(UuidText::upper(comment.id));
    TableQuery query = client->from(commentsTable).select(QStringLiteral("id, timestamp_ms, end_timestamp_ms"));
    query.in(QStringLiteral("id"), ids);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return comments;
    const std::expected<QList<Moment>, LibraryFailure> moments = LibraryPaging::decodeRows<Moment>(answer->rows, &decodeMoment);
    if (!moments)
        co_return comments;
    for (const Moment &moment : *moments) {
        for (ReferenceComment &comment : comments) {
            if (comment.id != moment.id)
                continue;
            comment.timestampMs = moment.timestampMs;
            comment.endTimestampMs = moment.endTimestampMs;
            break;
        }
    }
    co_return comments;
}

// The user's own profile as a comment's author; none when it cannot be read.
QCoro::Task<std::optional<ReferencePerson>> ownProfile(BackendClient *client, QUuid user, CancelToken cancel)
{
    const TableQuery query = client->from(QStringLiteral("profiles"))
                                 .select(QStringLiteral("id, username, display_name, avatar_path"))
                                 .eq(QStringLiteral("id"), UuidText::upper(user))
                                 .single();
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return std::nullopt;
    const std::expected<ReferencePerson, DecodingError> person = ReferencePerson::decode(answer->object);
    if (!person)
        co_return std::nullopt;
    co_return *person;
}

} // namespace

QCoro::Task<Result<QList<ReferenceNote>>> fetchNotes(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return QList<ReferenceNote>();
    const TableQuery query = client->from(notesTable)
                                 .select(QStringLiteral("id, body, x, y, timestamp_ms, created_at"))
                                 .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                 .eq(QStringLiteral("sample_id"), UuidText::upper(designID))
                                 .order(QStringLiteral("created_at"), OrderOptions{.ascending = true, .nullsFirst = false})
                                 .limit(100);
    const BackendResult answer = co_await query.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    co_return LibraryPaging::decodeRows<ReferenceNote>(answer->rows, &decodeNote);
}

QCoro::Task<Result<void>> insertNote(BackendClient *client, ReferenceNote note, QUuid designID,
                                     std::optional<QString> mediaVersion, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return libraryFailure(CancellationError());
    QJsonObject row{{QStringLiteral("id"), UuidText::upper(note.id)},
                    {QStringLiteral("user_id"), UuidText::upper(*user)},
                    {QStringLiteral("sample_id"), UuidText::upper(designID)},
                    {QStringLiteral("body"), note.body}};
    if (note.x)
        row.insert(QStringLiteral("x"), *note.x);
    if (note.y)
        row.insert(QStringLiteral("y"), *note.y);
    if (note.timestampMs && mediaVersion) {
        row.insert(QStringLiteral("timestamp_ms"), *note.timestampMs);
        row.insert(QStringLiteral("media_version"), *mediaVersion);
    }
    const TableQuery insert = client->from(notesTable).insert(row);
    const BackendResult answer = co_await insert.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    co_return Result<void>();
}

QCoro::Task<Result<void>> updateNote(BackendClient *client, QUuid noteID, QString body, std::optional<double> x,
                                     std::optional<double> y, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return libraryFailure(CancellationError());
    const QJsonObject values{{QStringLiteral("body"), body},
                             {QStringLiteral("x"), x ? QJsonValue(*x) : QJsonValue(QJsonValue::Null)},
                             {QStringLiteral("y"), y ? QJsonValue(*y) : QJsonValue(QJsonValue::Null)}};
    const TableQuery update = client->from(notesTable)
                                  .update(values)
                                  .eq(QStringLiteral("id"), UuidText::upper(noteID))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user));
    const BackendResult answer = co_await update.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    co_return Result<void>();
}

QCoro::Task<Result<void>> deleteNote(BackendClient *client, QUuid noteID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return libraryFailure(CancellationError());
    const TableQuery remove = client->from(notesTable)
                                  .remove()
                                  .eq(QStringLiteral("id"), UuidText::upper(noteID))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user));
    const BackendResult answer = co_await remove.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    co_return Result<void>();
}

QCoro::Task<Result<QList<ReferenceComment>>> fetchComments(BackendClient *client, QUuid designID, CancelToken cancel)
{
    const QJsonObject arguments{{QStringLiteral("p_sample_id"), UuidText::upper(designID)},
                                {QStringLiteral("result_limit"), 50},
                                {QStringLiteral("result_offset"), 0}};
    const TableQuery call = client->rpc(QStringLiteral("fetch_comments"), arguments);
    const BackendResult answer = co_await call.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    if (!answer->json.isArray() && !answer->json.isNull())
        co_return libraryFailure(DecodingError::wrongType);
    std::expected<QList<ReferenceComment>, LibraryFailure> comments
        = LibraryPaging::decodeRows<ReferenceComment>(answer->rows, &decodeComment);
    if (!comments)
        co_return std::unexpected(comments.error());
    if (comments->isEmpty())
        co_return QList<ReferenceComment>();
    QCoro::Task<QList<ReferenceComment>> timedTask = withMoments(client, std::move(*comments), cancel);
    QList<ReferenceComment> timed = co_await std::move(timedTask);
    std::stable_sort(timed.begin(), timed.end(),
                     [](const ReferenceComment &a, const ReferenceComment &b) { return a.createdAt < b.createdAt; });
    co_return timed;
}

QCoro::Task<Result<ReferenceComment>> postComment(BackendClient *client, QUuid designID, QString body,
                                                  std::optional<qint64> timestampMs,
                                                  std::optional<QString> mediaVersion, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return libraryFailure(CancellationError());
    const bool timed = timestampMs && mediaVersion;
    QJsonObject row{{QStringLiteral("user_id"), UuidText::upper(*user)},
                    {QStringLiteral("sample_id"), UuidText::upper(designID)},
                    {QStringLiteral("body"), body}};
    if (timed) {
        row.insert(QStringLiteral("timestamp_ms"), *timestampMs);
        row.insert(QStringLiteral("media_version"), *mediaVersion);
    }
    const TableQuery insert = client->from(commentsTable).insert(row).select(QStringLiteral("id, created_at")).single();
    const BackendResult answer = co_await insert.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    ReferenceComment comment;
    JsonFields::StrictReader reader;
    reader.required(comment.id, JsonFields::uuid(answer->object.value(QLatin1String("id"))));
    reader.required(comment.createdAt, JsonFields::isoDate(answer->object.value(QLatin1String("created_at"))));
    if (reader.error())
        co_return libraryFailure(*reader.error());
    comment.userID = *user;
    comment.body = body;
    if (timed)
        comment.timestampMs = timestampMs;
    QCoro::Task<std::optional<ReferencePerson>> authorTask = ownProfile(client, *user, cancel);
    std::optional<ReferencePerson> author = co_await std::move(authorTask);
    comment.author = std::move(author);
    co_return comment;
}

QCoro::Task<Result<void>> deleteComment(BackendClient *client, QUuid commentID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(client);
    if (!user)
        co_return libraryFailure(CancellationError());
    const TableQuery remove = client->from(commentsTable)
                                  .remove()
                                  .eq(QStringLiteral("id"), UuidText::upper(commentID))
                                  .eq(QStringLiteral("user_id"), UuidText::upper(*user))
                                  .select(QStringLiteral("id"));
    const BackendResult answer = co_await remove.execute(cancel);
    if (!answer)
        co_return libraryFailure(answer.error());
    // Nothing deleted: the comment is someone else's or already gone.
    if (answer->rows.isEmpty())
        co_return libraryFailure(BackendError::make(BackendErrorKind::InvalidResponse,
                                                    QStringLiteral("The comment was not deleted.")));
    co_return Result<void>();
}

} // namespace ReferenceService
