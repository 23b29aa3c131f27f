// The reading side of the judgment service: settings, history, designs, one judgment, its
// turns, and deletion.
#include "JudgmentServiceOperations.h"

#include "Clock.h"
#include "JsonFields.h"
#include "JudgmentRows.h"
#include "UuidText.h"

#include <QSet>

namespace JudgmentServiceOperations {

namespace {

const QString interviews = QStringLiteral("vorla_interviews");

OrderOptions nullsLast(bool ascending)
{
    OrderOptions options;
    options.ascending = ascending;
    options.nullsFirst = false;
    return options;
}

Result<void> signedOut()
{
    return std::unexpected(Failure(JudgmentService::SignedOut{}));
}

// Every row of `query` (which carries its order) in pages of 500, asking for the next page
// only after a full one.
QCoro::Task<Result<QJsonArray>> allPages(TableQuery query, CancelToken cancel)
{
    QJsonArray all;
    for (qint64 start = 0;; start += JudgmentService::historyPageSize) {
        if (cancel.isCancelled())
            co_return std::unexpected(Failure(CancellationError()));
        TableQuery page = query;
        page.range(start, start + JudgmentService::historyPageSize - 1);
        QCoro::Task<Result<BackendResponse>> sent = send(page, cancel);
        const Result<BackendResponse> answer = co_await std::move(sent);
        if (!answer)
            co_return std::unexpected(answer.error());
        for (const QJsonValue &row : answer->rows)
            all.append(row);
        if (answer->rows.size() < JudgmentService::historyPageSize)
            co_return all;
    }
}

// The designs visible to `user`: not archived, public or the user's own.
TableQuery visibleDesigns(const Context &context, const QUuid &user)
{
    TableQuery query = context.client->from(QStringLiteral("samples"));
    query.select(JudgmentSampleRow::columns)
        .eq(QStringLiteral("is_archived"), QStringLiteral("false"))
        .or_({FilterCondition::eq(QStringLiteral("is_public"), QStringLiteral("true")),
              FilterCondition::eq(QStringLiteral("user_id"), UuidText::upper(user))});
    return query;
}

// The designs the user has already judged or skipped.
QCoro::Task<Result<QSet<QUuid>>> judgedDesigns(Context context, QUuid user, CancelToken cancel)
{
    TableQuery query = context.client->from(interviews);
    query.select(QStringLiteral("sample_id"))
        .eq(QStringLiteral("user_id"), UuidText::upper(user))
        .in(QStringLiteral("status"), {QStringLiteral("completed"), QStringLiteral("skipped")})
        .order(QStringLiteral("id"), nullsLast(true));
    QCoro::Task<Result<QJsonArray>> pages = allPages(query, cancel);
    const Result<QJsonArray> rows = co_await std::move(pages);
    if (!rows)
        co_return std::unexpected(rows.error());
    QSet<QUuid> judged;
    for (const QJsonValue &row : *rows) {
        const JsonFields::Field<QUuid> sample = JsonFields::uuid(row.toObject().value(QLatin1String("sample_id")));
        if (!sample)
            co_return std::unexpected(Failure(sample.error()));
        if (*sample)
            judged.insert(**sample);
    }
    co_return judged;
}

} // namespace

std::optional<QUuid> signedInUser(const Context &context)
{
    if (!context.client)
        return std::nullopt;
    const std::optional<AuthUser> user = context.client->auth()->currentUser();
    if (!user)
        return std::nullopt;
    return UuidText::parse(user->id);
}

Result<void> requireUser(const Context &context, const QUuid &userID, const CancelToken &cancel)
{
    if (cancel.isCancelled())
        return std::unexpected(Failure(CancellationError()));
    if (signedInUser(context) != userID)
        return signedOut();
    return {};
}

QDateTime now(const Context &context)
{
    return (context.clock ? context.clock : Clock::system())->now();
}

Failure backendFailure(const BackendError &error)
{
    if (error.kind == BackendErrorKind::Cancelled)
        return CancellationError();
    return error;
}

QCoro::Task<Result<BackendResponse>> send(TableQuery query, CancelToken cancel)
{
    const BackendResult result = co_await query.execute(cancel);
    if (cancel.isCancelled())
        co_return std::unexpected(Failure(CancellationError()));
    if (!result)
        co_return std::unexpected(backendFailure(result.error()));
    co_return *result;
}

QCoro::Task<Result<BackendResponse>> invoke(Context context, QString function, QJsonObject body, CancelToken cancel)
{
    if (!context.client)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    QCoro::Task<BackendResult> call = context.client->invoke(function, body, cancel);
    const BackendResult result = co_await std::move(call);
    if (cancel.isCancelled())
        co_return std::unexpected(Failure(CancellationError()));
    if (!result)
        co_return std::unexpected(backendFailure(result.error()));
    co_return *result;
}

QCoro::Task<Result<JudgmentSettings>> fetchSettings(Context context, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    TableQuery read = context.client->from(QStringLiteral("profiles"));
    read.select(JudgmentService::settingsColumns).eq(QStringLiteral("id"), UuidText::upper(*user)).single();
    QCoro::Task<Result<BackendResponse>> sent = send(read, cancel);
    const Result<BackendResponse> answer = co_await std::move(sent);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    const std::expected<JudgmentSettings, DecodingError> decoded = JudgmentSettings::decode(answer->object);
    if (!decoded)
        co_return std::unexpected(Failure(decoded.error()));
    co_return *decoded;
}

QCoro::Task<Result<JudgmentSettings>> saveSettings(Context context, JudgmentSettings settings, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    TableQuery write = context.client->from(QStringLiteral("profiles"));
    write.update(JudgmentRows::settingsUpdate(settings)).eq(QStringLiteral("id"), UuidText::upper(*user)).select(QStringLiteral("id"));
    QCoro::Task<Result<BackendResponse>> sent = send(write, cancel);
    const Result<BackendResponse> written = co_await std::move(sent);
    if (!written)
        co_return std::unexpected(written.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    QCoro::Task<Result<JudgmentSettings>> reread = fetchSettings(context, cancel);
    const Result<JudgmentSettings> read = co_await std::move(reread);
    if (!read)
        co_return std::unexpected(read.error());
    JudgmentSettings expected = settings;
    expected.interviewsEnabled = read->interviewsEnabled;
    if (*read != expected)
        co_return std::unexpected(Failure(JudgmentServiceError::notConfirmed));
    co_return *read;
}

QCoro::Task<Result<QList<JudgmentRecord>>> fetchHistory(Context context, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    const QString archive = QStringLiteral("consent_snapshot->>save_archive");
    TableQuery query = context.client->from(interviews);
    query.select(context.recordColumns)
        .eq(QStringLiteral("user_id"), UuidText::upper(*user))
        .in(QStringLiteral("status"), {QStringLiteral("completed"), QStringLiteral("processing"), QStringLiteral("failed")})
        .or_({FilterCondition::neq(archive, QStringLiteral("false")), FilterCondition::is(archive, QStringLiteral("null"))})
        .order(QStringLiteral("started_at"), nullsLast(false))
        .order(QStringLiteral("id"), nullsLast(true));
    QCoro::Task<Result<QJsonArray>> pages = allPages(query, cancel);
    const Result<QJsonArray> rows = co_await std::move(pages);
    if (!rows)
        co_return std::unexpected(rows.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    co_return decodeRows<JudgmentRecord>(*rows, JudgmentRecord::decode);
}

QCoro::Task<Result<QList<JudgmentDesign>>> fetchDesigns(Context context, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    QCoro::Task<Result<QSet<QUuid>>> judging = judgedDesigns(context, *user, cancel);
    const Result<QSet<QUuid>> judged = co_await std::move(judging);
    if (!judged)
        co_return std::unexpected(judged.error());
    QList<JudgmentDesign> designs;
    for (qint64 start = 0; designs.size() < JudgmentService::designLimit; start += JudgmentService::designPageSize) {
        if (const Result<void> same = requireUser(context, *user, cancel); !same)
            co_return std::unexpected(same.error());
        TableQuery page = visibleDesigns(context, *user);
        page.order(QStringLiteral("created_at"), nullsLast(false))
            .order(QStringLiteral("id"), nullsLast(true))
            .range(start, start + JudgmentService::designPageSize - 1);
        QCoro::Task<Result<BackendResponse>> sent = send(page, cancel);
        const Result<BackendResponse> answer = co_await std::move(sent);
        if (!answer)
            co_return std::unexpected(answer.error());
        const Result<QList<JudgmentSampleRow>> rows = decodeRows<JudgmentSampleRow>(answer->rows, JudgmentSampleRow::decode);
        if (!rows)
            co_return std::unexpected(rows.error());
        for (const JudgmentSampleRow &row : *rows) {
            if (judged->contains(row.id))
                continue;
            if (const std::optional<JudgmentDesign> design = row.design())
                designs.append(*design);
        }
        if (answer->rows.size() < JudgmentService::designPageSize)
            break;
    }
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    co_return designs.mid(0, JudgmentService::designLimit);
}

QCoro::Task<Result<JudgmentDesign>> fetchDesign(Context context, QUuid designID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    TableQuery query = context.client->from(QStringLiteral("samples"));
    query.select(JudgmentSampleRow::columns)
        .eq(QStringLiteral("id"), UuidText::upper(designID))
        .eq(QStringLiteral("is_archived"), QStringLiteral("false"))
        .or_({FilterCondition::eq(QStringLiteral("is_public"), QStringLiteral("true")),
              FilterCondition::eq(QStringLiteral("user_id"), UuidText::upper(*user))})
        .limit(1);
    QCoro::Task<Result<BackendResponse>> sent = send(query, cancel);
    const Result<BackendResponse> answer = co_await std::move(sent);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    const Result<QList<JudgmentSampleRow>> rows = decodeRows<JudgmentSampleRow>(answer->rows, JudgmentSampleRow::decode);
    if (!rows)
        co_return std::unexpected(rows.error());
    const std::optional<JudgmentDesign> design = rows->isEmpty() ? std::nullopt : rows->first().design();
    if (!design)
        co_return std::unexpected(Failure(JudgmentServiceError::unavailable));
    co_return *design;
}

QCoro::Task<Result<std::optional<JudgmentRecord>>> fetchJudgment(Context context, QUuid judgmentID, QUuid userID,
                                                                 CancelToken cancel)
{
    if (const Result<void> same = requireUser(context, userID, cancel); !same)
        co_return std::unexpected(same.error());
    TableQuery query = context.client->from(interviews);
    query.select(context.recordColumns)
        .eq(QStringLiteral("id"), UuidText::upper(judgmentID))
        .eq(QStringLiteral("user_id"), UuidText::upper(userID))
        .limit(1);
    QCoro::Task<Result<BackendResponse>> sent = send(query, cancel);
    const Result<BackendResponse> answer = co_await std::move(sent);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (const Result<void> same = requireUser(context, userID, cancel); !same)
        co_return std::unexpected(same.error());
    const Result<QList<JudgmentRecord>> rows = decodeRows<JudgmentRecord>(answer->rows, JudgmentRecord::decode);
    if (!rows)
        co_return std::unexpected(rows.error());
    if (rows->isEmpty())
        co_return std::optional<JudgmentRecord>();
    co_return std::optional<JudgmentRecord>(rows->first());
}

QCoro::Task<Result<QList<JudgmentSavedTurn>>> fetchTurns(Context context, QUuid judgmentID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    TableQuery query = context.client->from(QStringLiteral("vorla_interview_turns"));
    query.select(JudgmentSavedTurn::columns)
        .eq(QStringLiteral("interview_id"), UuidText::upper(judgmentID))
        .eq(QStringLiteral("user_id"), UuidText::upper(*user))
        .order(QStringLiteral("turn_index"), nullsLast(true))
        .order(QStringLiteral("id"), nullsLast(true));
    QCoro::Task<Result<BackendResponse>> sent = send(query, cancel);
    const Result<BackendResponse> answer = co_await std::move(sent);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    co_return decodeRows<JudgmentSavedTurn>(answer->rows, JudgmentSavedTurn::decode);
}

QCoro::Task<Result<void>> deleteJudgment(Context context, QUuid judgmentID, CancelToken cancel)
{
    const std::optional<QUuid> user = signedInUser(context);
    if (!user)
        co_return std::unexpected(Failure(JudgmentService::SignedOut{}));
    TableQuery query = context.client->from(interviews);
    query.remove()
        .eq(QStringLiteral("id"), UuidText::upper(judgmentID))
        .eq(QStringLiteral("user_id"), UuidText::upper(*user))
        .select(QStringLiteral("id"));
    QCoro::Task<Result<BackendResponse>> sent = send(query, cancel);
    const Result<BackendResponse> deleted = co_await std::move(sent);
    if (!deleted)
        co_return std::unexpected(deleted.error());
    if (const Result<void> same = requireUser(context, *user, cancel); !same)
        co_return std::unexpected(same.error());
    QCoro::Task<Result<std::optional<JudgmentRecord>>> reread = fetchJudgment(context, judgmentID, *user, cancel);
    const Result<std::optional<JudgmentRecord>> left = co_await std::move(reread);
    if (!left)
        co_return std::unexpected(left.error());
    if (*left)
        co_return std::unexpected(Failure(JudgmentServiceError::notConfirmed));
    co_return {};
}

} // namespace JudgmentServiceOperations
