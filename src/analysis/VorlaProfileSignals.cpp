#include "VorlaProfileSignals.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "DateCoding.h"
#include "JsonFields.h"
#include "UuidText.h"

#include <QPointer>

#include <limits>

namespace {

const QString ratingsTable = QStringLiteral("design_ratings");
const QString annotationsTable = QStringLiteral("vorla_design_annotations");
const QString feedbackTable = QStringLiteral("mcp_design_feedback");
const QString samplePrefix = QStringLiteral("sample:");
const QString feedbackPrefix = QStringLiteral("feedback:");
const QString citedDesignColumns = QStringLiteral("id, name, screenshot_path, profiles(username)");
constexpr qsizetype maxCitedDesigns = 60;

QString userIdText(const AuthUser &user)
{
    const std::optional<QUuid> id = UuidText::parse(user.id);
    return id ? UuidText::upper(*id) : user.id.toUpper();
}

std::optional<QString> signedInUserId(const QPointer<const BackendClient> &client)
{
    if (!client)
        return std::nullopt;
    const std::optional<AuthUser> user = client->auth()->currentUser();
    return user ? std::optional<QString>(userIdText(*user)) : std::nullopt;
}

// The user's rows of a table, counted without transferring them.
TableQuery countQuery(const BackendClient &client, const QString &table, const QString &userId)
{
    TableQuery query = client.from(table);
    query.select(QStringLiteral("id")).eq(QStringLiteral("user_id"), userId).count().head();
    return query;
}

TableQuery &profileFeedbackOnly(TableQuery &query)
{
    return query.eq(QStringLiteral("scope"), QStringLiteral("general"))
        .eq(QStringLiteral("use_for_profile"), QStringLiteral("true"));
}

// The newest row of the user's rows.
TableQuery latestQuery(const BackendClient &client, const QString &table, const QString &columns,
                       const QString &userId)
{
    TableQuery query = client.from(table);
    query.select(columns).eq(QStringLiteral("user_id"), userId);
    return query;
}

TableQuery &latestOnly(TableQuery &query)
{
    OrderOptions descending;
    descending.ascending = false;
    return query.order(QStringLiteral("created_at"), descending).limit(1);
}

// The reply's exact count; 0 when the read failed, carried no count, or was not made.
QCoro::Task<int> countOf(std::optional<TableQuery> query)
{
    if (!query)
        co_return 0;
    const BackendResult result = co_await query->execute();
    if (!result || !result->count)
        co_return 0;
    co_return int(std::clamp<qint64>(*result->count, 0, std::numeric_limits<int>::max()));
}

// The reply's rows as records; absent when the read failed or a row does not read.
template<typename T>
std::optional<QList<T>> rowsOf(const BackendResult &result)
{
    if (!result || !result->json.isArray())
        return std::nullopt;
    const JsonFields::Field<QList<T>> decoded = JsonFields::list<T>(QJsonValue(result->rows), &T::decode);
    if (!decoded || !*decoded)
        return std::nullopt;
    return **decoded;
}

template<typename T>
std::optional<T> firstRowOf(const BackendResult &result)
{
    const std::optional<QList<T>> rows = rowsOf<T>(result);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return rows->first();
}

// The distinct designs cited as "sample:<id>", at most `limit`, in citation order.
QStringList citedDesignIds(const VorlaProfileSignals::Structured &structured, qsizetype limit)
{
    QStringList ids;
    QSet<QUuid> seen;
    for (const QList<VorlaProfileSignals::Point> *points : {&structured.principles, &structured.avoid}) {
        for (const VorlaProfileSignals::Point &point : *points) {
            for (const QString &reference : point.evidence) {
                if (!reference.startsWith(samplePrefix))
                    continue;
                const std::optional<QUuid> id = UuidText::parse(QStringView(reference).mid(samplePrefix.size()));
                if (!id || seen.contains(*id) || ids.size() == limit)
                    continue;
                seen.insert(*id);
                ids.append(UuidText::upper(*id));
            }
        }
    }
    return ids;
}

// The loader's reads, each started when the record is made (tasks start at once).
struct PendingReads
{
    QCoro::Task<int> reactions;
    QCoro::Task<int> positive;
    QCoro::Task<int> negative;
    QCoro::Task<int> annotations;
    QCoro::Task<int> newSwipes;
    QCoro::Task<int> newAnnotations;
    QCoro::Task<int> feedback;
    QCoro::Task<int> newFeedback;
    QCoro::Task<BackendResult> vector;
    QCoro::Task<BackendResult> notes;
    QCoro::Task<BackendResult> saves;
    QCoro::Task<BackendResult> statements;
};

PendingReads startReads(const BackendClient &c, const QString &userId, const std::optional<QString> &since)
{
    const auto createdAfter = [&since](TableQuery query) -> std::optional<TableQuery> {
        if (!since)
            return std::nullopt;
        query.gt(QStringLiteral("created_at"), *since);
        return query;
    };
    TableQuery positive = countQuery(c, ratingsTable, userId);
    positive.gt(QStringLiteral("rating"), QStringLiteral("0"));
    TableQuery negative = countQuery(c, ratingsTable, userId);
    negative.lt(QStringLiteral("rating"), QStringLiteral("0"));
    TableQuery feedback = countQuery(c, feedbackTable, userId);
    profileFeedbackOnly(feedback);
    TableQuery vector = c.from(QStringLiteral("vorla_vectors"));
    vector.select(QStringLiteral("dimensions, confidence, total_ratings")).eq(QStringLiteral("user_id"), userId).single();
    TableQuery notes = latestQuery(c, annotationsTable, QStringLiteral("body, sample_id"), userId);
    TableQuery saves = latestQuery(c, QStringLiteral("saves"), QStringLiteral("sample_id"), userId);
    TableQuery statements = latestQuery(c, feedbackTable, QStringLiteral("statement"), userId);
    profileFeedbackOnly(statements);
    return PendingReads{
        .reactions = countOf(countQuery(c, ratingsTable, userId)),
        .positive = countOf(positive),
        .negative = countOf(negative),
        .annotations = countOf(countQuery(c, annotationsTable, userId)),
        .newSwipes = countOf(createdAfter(countQuery(c, ratingsTable, userId))),
        .newAnnotations = countOf(createdAfter(countQuery(c, annotationsTable, userId))),
        .feedback = countOf(feedback),
        .newFeedback = countOf(createdAfter(feedback)),
        .vector = vector.execute(),
        .notes = latestOnly(notes).execute(),
        .saves = latestOnly(saves).execute(),
        .statements = latestOnly(statements).execute(),
    };
}

// The feedback count stands only when the statements could be read.
void applyFeedback(int count, const BackendResult &statements, VorlaProfileSignals &snapshot)
{
    const std::optional<QList<VorlaProfileSignals::Feedback>> rows = rowsOf<VorlaProfileSignals::Feedback>(statements);
    if (!rows)
        return;
    snapshot.feedback = count;
    if (!rows->isEmpty())
        snapshot.latestFeedback = rows->first().statement;
}

void applyVector(const BackendResult &result, VorlaProfileSignals &snapshot)
{
    if (!result)
        return;
    const auto vector = VorlaProfileSignals::Vector::decode(result->object);
    if (!vector)
        return;
    snapshot.spectrum = VorlaSpectrum(vector->dimensions.value_or(QHash<QString, double>()),
                                      vector->confidence.value_or(QHash<QString, double>()));
    snapshot.learnedFrom = int(std::clamp<qint64>(vector->totalRatings.value_or(0), 0, std::numeric_limits<int>::max()));
}

} // namespace

QCoro::Task<VorlaProfileSignals> VorlaProfileSignals::load(std::optional<QString> profileText,
                                                           std::optional<QDateTime> since)
{
    return load(&backendClient(), std::move(profileText), std::move(since));
}

QCoro::Task<VorlaProfileSignals> VorlaProfileSignals::load(const BackendClient *client,
                                                           std::optional<QString> profileText,
                                                           std::optional<QDateTime> since)
{
    const QPointer<const BackendClient> guard(client);
    const std::optional<QString> account = signedInUserId(guard);
    if (!account)
        co_return VorlaProfileSignals();
    std::optional<QString> sinceText;
    if (since)
        sinceText = DateCoding::toIso8601WholeSeconds(*since);
    // Every read is under way before any is awaited.
    PendingReads reads = startReads(*client, *account, sinceText);
    QCoro::Task<std::optional<StructuredProfile>> structuredRead
        = loadStructuredProfile(client, *account, std::move(profileText));

    VorlaProfileSignals snapshot;
    snapshot.reactions = co_await std::move(reads.reactions);
    snapshot.positive = co_await std::move(reads.positive);
    snapshot.negative = co_await std::move(reads.negative);
    snapshot.annotations = co_await std::move(reads.annotations);
    snapshot.newSwipes = co_await std::move(reads.newSwipes);
    snapshot.newAnnotations = co_await std::move(reads.newAnnotations);

    const BackendResult notes = co_await std::move(reads.notes);
    const BackendResult saves = co_await std::move(reads.saves);
    const std::optional<Note> note = firstRowOf<Note>(notes);
    const std::optional<Save> save = firstRowOf<Save>(saves);
    if (note)
        snapshot.latestNote = note->body;
    const std::optional<QUuid> target = note ? std::optional<QUuid>(note->sampleId)
                                             : save ? std::optional<QUuid>(save->sampleId) : std::nullopt;
    if (target && guard) {
        QCoro::Task<std::optional<VorlaEvidence>> designRead = loadDesign(client, *target);
        snapshot.annotateTarget = co_await std::move(designRead);
    }

    const int feedbackCount = co_await std::move(reads.feedback);
    const BackendResult statements = co_await std::move(reads.statements);
    applyFeedback(feedbackCount, statements, snapshot);
    snapshot.newFeedback = co_await std::move(reads.newFeedback);
    const BackendResult vector = co_await std::move(reads.vector);
    applyVector(vector, snapshot);

    const std::optional<StructuredProfile> structured = co_await std::move(structuredRead);
    if (structured) {
        snapshot.headline = structured->headline;
        snapshot.points = structured->points;
        snapshot.change = structured->change;
    }
    // A snapshot must not mix two accounts: drop it when the user changed meanwhile.
    if (signedInUserId(guard) != account)
        co_return VorlaProfileSignals();
    snapshot.loaded = true;
    co_return snapshot;
}

QCoro::Task<std::optional<VorlaEvidence>> VorlaProfileSignals::loadDesign(const BackendClient *client, QUuid id)
{
    if (!client)
        co_return std::nullopt;
    TableQuery query = client->from(QStringLiteral("samples"));
    query.select(citedDesignColumns).eq(QStringLiteral("id"), UuidText::upper(id)).limit(1);
    const BackendResult result = co_await query.execute();
    const std::optional<Sample> row = firstRowOf<Sample>(result);
    if (!row)
        co_return std::nullopt;
    co_return row->evidence();
}

QCoro::Task<std::optional<VorlaProfileSignals::StructuredProfile>>
VorlaProfileSignals::loadStructuredProfile(const BackendClient *client, QString userId, std::optional<QString> profileText)
{
    if (!profileText || !client)
        co_return std::nullopt;
    const QPointer<const BackendClient> guard(client);
    TableQuery query = client->from(QStringLiteral("vorla_profiles"));
    query.select(QStringLiteral("profile_text, structured")).eq(QStringLiteral("user_id"), userId).limit(1);
    const BackendResult result = co_await query.execute();
    const std::optional<Row> row = firstRowOf<Row>(result);
    if (!row || row->profileText != profileText || !row->structured)
        co_return std::nullopt;
    const Structured &structured = *row->structured;

    QHash<QString, VorlaEvidence> evidence;
    const QStringList ids = citedDesignIds(structured, maxCitedDesigns);
    if (!ids.isEmpty() && guard) {
        TableQuery designs = guard->from(QStringLiteral("samples"));
        designs.select(citedDesignColumns).in(QStringLiteral("id"), ids);
        const BackendResult designRows = co_await designs.execute();
        for (const Sample &design : rowsOf<Sample>(designRows).value_or(QList<Sample>())) {
            if (design.screenshotPath)
                evidence.insert(samplePrefix + UuidText::lower(design.id), design.evidence());
        }
    }

    StructuredProfile profile;
    profile.headline = structured.headline;
    profile.points = makePoints(structured.principles, false, evidence);
    profile.points += makePoints(structured.avoid, true, evidence);
    profile.change = structured.change;
    co_return profile;
}

QList<VorlaProfilePoint> VorlaProfileSignals::makePoints(const QList<Point> &points, bool avoid,
                                                         const QHash<QString, VorlaEvidence> &evidence)
{
    QList<VorlaProfilePoint> made;
    made.reserve(points.size());
    for (const Point &point : points) {
        VorlaProfilePoint statement;
        statement.text = point.text;
        statement.avoid = avoid;
        for (const QString &reference : point.evidence) {
            const auto found = evidence.constFind(reference.toLower());
            if (found != evidence.cend())
                statement.evidence.append(*found);
            if (reference.startsWith(feedbackPrefix))
                statement.fromFeedback = true;
        }
        made.append(statement);
    }
    return made;
}
