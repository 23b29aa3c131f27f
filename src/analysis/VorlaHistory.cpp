#include "VorlaHistory.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "LibraryPaging.h"
#include "UuidText.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <vector>

namespace {

const QString userColumn = QStringLiteral("user_id");
const QString versionsTable = QStringLiteral("vorla_profile_versions");
const QString embeddedDesignColumns = QStringLiteral("samples(id, name, screenshot_path, profiles(username))");

OrderOptions descendingOrder()
{
    OrderOptions descending;
    descending.ascending = false;
    return descending;
}

// The user's rows of a table.
TableQuery userRows(const BackendClient &client, const QString &table, const QString &columns, const QString &userId)
{
    TableQuery query = client.from(table);
    query.select(columns).eq(userColumn, userId);
    return query;
}

// The reply's rows that read, in order; absent when the read failed or gave no array.
template<typename T>
std::optional<QList<T>> readableRows(const BackendResult &result)
{
    if (!result || !result->json.isArray())
        return std::nullopt;
    QList<T> rows;
    rows.reserve(result->rows.size());
    for (const QJsonValue &row : result->rows) {
        std::expected<T, DecodingError> decoded = T::decode(row);
        if (decoded)
            rows.append(std::move(*decoded));
    }
    return rows;
}

template<typename T>
QCoro::Task<std::optional<QList<T>>> readRows(std::optional<TableQuery> query)
{
    if (!query)
        co_return std::nullopt;
    const BackendResult result = co_await query->execute();
    co_return readableRows<T>(result);
}

// The current profile as the one version, when it has a generation date and a text.
QList<VorlaHistory::VersionRow> currentProfileVersion(const std::optional<QList<VorlaHistory::Current>> &rows)
{
    if (!rows || rows->isEmpty())
        return {};
    const VorlaHistory::Current &current = rows->first();
    if (!current.generatedAt || !current.profileText)
        return {};
    VorlaHistory::VersionRow row;
    row.id = current.id;
    row.generatedAt = *current.generatedAt;
    row.profileText = current.profileText;
    return {row};
}

std::optional<TableQuery> query(const QPointer<const BackendClient> &client, const QString &table,
                                const QString &columns, const QString &userId)
{
    if (!client)
        return std::nullopt;
    return userRows(*client, table, columns, userId);
}

} // namespace

QCoro::Task<VorlaHistory> VorlaHistory::load(QList<VorlaInsights::Reference> references)
{
    return load(&backendClient(), std::move(references));
}

QCoro::Task<VorlaHistory> VorlaHistory::load(const BackendClient *client, QList<VorlaInsights::Reference> references)
{
    const QPointer<const BackendClient> guard(client);
    const std::optional<QUuid> user = client ? LibraryPaging::signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return VorlaHistory();
    const QString userId = UuidText::upper(*user);

    // All four are under way before any is awaited.
    QCoro::Task<QList<VersionRow>> versionsRead = fetchVersions(client, userId);
    QCoro::Task<std::optional<QList<Rating>>> ratingsRead = fetchRatings(client, userId);
    QCoro::Task<std::optional<QList<NoteRow>>> notesRead = fetchNotes(client, userId);
    QCoro::Task<std::optional<Vector>> vectorRead = fetchVector(client, userId);

    Rows rows;
    rows.versions = co_await std::move(versionsRead);
    rows.ratings = co_await std::move(ratingsRead);
    rows.notes = co_await std::move(notesRead);
    rows.vector = co_await std::move(vectorRead);

    QStringList seen;
    rows.learnedFromIDs = creditFeedback(rows.versions, &seen);
    if (!seen.isEmpty()) {
        QCoro::Task<std::optional<QHash<QString, QString>>> statementsRead
            = fetchStatements(guard.data(), userId, seen.first(std::min(seen.size(), statementLookupLimit)));
        const std::optional<QHash<QString, QString>> statements = co_await std::move(statementsRead);
        rows.statements = statements.value_or(QHash<QString, QString>());
    }
    // A history must not mix two accounts.
    if (!guard || LibraryPaging::signedInUserID(*guard) != user)
        co_return VorlaHistory();

    QFuture<Assembly> assembling = QtConcurrent::run([references, rows] { return buildMonths(references, rows); });
    const Assembly assembly = co_await assembling;
    if (assembly.months.isEmpty())
        co_return VorlaHistory();

    VorlaHistory history;
    history.months = assembly.months;
    history.since = assembly.since;
    history.versionCount = int(rows.versions.size());
    history.swipeCount = rows.ratings ? int(rows.ratings->size()) : 0;
    co_return history;
}

QCoro::Task<QList<VorlaHistory::VersionRow>> VorlaHistory::fetchVersions(const BackendClient *client, QString userId)
{
    const QPointer<const BackendClient> guard(client);
    std::optional<TableQuery> first
        = query(guard, versionsTable, QStringLiteral("id, generated_at, profile_text, structured, feedback_ids"), userId);
    if (first)
        first->order(QStringLiteral("generated_at"), descendingOrder()).limit(versionLimit);
    const std::optional<QList<VersionRow>> withFeedback = co_await readRows<VersionRow>(first);
    if (withFeedback) {
        auto rows = *withFeedback;
        co_return rows;
    }

    // Before the versions listed their feedback.
    std::optional<TableQuery> second
        = query(guard, versionsTable, QStringLiteral("id, generated_at, profile_text, structured"), userId);
    if (second)
        second->order(QStringLiteral("generated_at"), descendingOrder()).limit(versionLimit);
    const std::optional<QList<VersionRow>> plain = co_await readRows<VersionRow>(second);
    if (plain) {
        auto rows = *plain;
        co_return rows;
    }

    std::optional<TableQuery> profile
        = query(guard, QStringLiteral("vorla_profiles"), QStringLiteral("id, generated_at, profile_text"), userId);
    if (profile)
        profile->limit(1);
    const std::optional<QList<Current>> current = co_await readRows<Current>(profile);
    co_return currentProfileVersion(current);
}

QCoro::Task<std::optional<QList<VorlaHistory::Rating>>> VorlaHistory::fetchRatings(const BackendClient *client,
                                                                                  QString userId)
{
    std::optional<TableQuery> ratings = query(client, QStringLiteral("design_ratings"),
                                              QStringLiteral("rated_at, rating, rater_vorla_snapshot, ") + embeddedDesignColumns,
                                              userId);
    if (ratings)
        ratings->order(QStringLiteral("rated_at"), descendingOrder()).limit(ratingLimit);
    return readRows<Rating>(std::move(ratings));
}

QCoro::Task<std::optional<QList<VorlaHistory::NoteRow>>> VorlaHistory::fetchNotes(const BackendClient *client,
                                                                                 QString userId)
{
    std::optional<TableQuery> notes = query(client, QStringLiteral("vorla_design_annotations"),
                                            QStringLiteral("created_at, body, ") + embeddedDesignColumns, userId);
    if (notes)
        notes->order(QStringLiteral("created_at"), descendingOrder()).limit(noteLimit);
    return readRows<NoteRow>(std::move(notes));
}

QCoro::Task<std::optional<VorlaHistory::Vector>> VorlaHistory::fetchVector(const BackendClient *client, QString userId)
{
    std::optional<TableQuery> vector
        = query(client, QStringLiteral("vorla_vectors"), QStringLiteral("dimensions, updated_at"), userId);
    if (vector)
        vector->limit(1);
    const std::optional<QList<Vector>> rows = co_await readRows<Vector>(vector);
    if (!rows || rows->isEmpty())
        co_return std::nullopt;
    co_return rows->first();
}

QCoro::Task<std::optional<QHash<QString, QString>>>
VorlaHistory::fetchStatements(const BackendClient *client, QString userId, QStringList ids)
{
    ids = ids.first(std::min(ids.size(), statementLookupLimit));
    // Every chunk is under way before the first is awaited; they are merged in order.
    std::vector<QCoro::Task<std::optional<QList<Feedback>>>> chunks;
    for (qsizetype start = 0; start < ids.size(); start += statementChunkSize) {
        std::optional<TableQuery> chunk
            = query(client, QStringLiteral("mcp_design_feedback"), QStringLiteral("id, statement"), userId);
        if (chunk)
            chunk->in(QStringLiteral("id"), ids.mid(start, statementChunkSize));
        chunks.push_back(readRows<Feedback>(std::move(chunk)));
    }
    QHash<QString, QString> statements;
    bool complete = true;
    for (QCoro::Task<std::optional<QList<Feedback>>> &chunk : chunks) {
        const std::optional<QList<Feedback>> rows = co_await std::move(chunk);
        if (!rows) {
            complete = false;
            continue;
        }
        for (const Feedback &feedback : *rows) {
            if (!statements.contains(feedback.id))
                statements.insert(feedback.id, feedback.statement);
        }
    }
    if (!complete)
        co_return std::nullopt;
    co_return statements;
}

QHash<QUuid, QStringList> VorlaHistory::creditFeedback(const QList<VersionRow> &versions, QStringList *seen)
{
    QSet<QString> known;
    QHash<QUuid, QStringList> credited;
    for (auto row = versions.crbegin(); row != versions.crend(); ++row) {
        QStringList fresh;
        for (const QString &id : row->feedbackIds.value_or(QStringList())) {
            if (!known.contains(id))
                fresh.append(id);
        }
        for (const QString &id : std::as_const(fresh)) {
            if (!known.contains(id)) {
                known.insert(id);
                seen->append(id);
            }
        }
        if (!fresh.isEmpty())
            credited.insert(row->id, fresh);
    }
    return credited;
}
