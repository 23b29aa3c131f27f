// Sync runs: the three paged reads and the wholesale replacement of the library.
#include "CloudSyncService.h"

#include "BackendClient.h"
#include "Clock.h"
#include "JsonArrayText.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ProjectRow.h"
#include "RemoteSampleRow.h"
#include "UuidText.h"
#include "VorlaProfileRow.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QtConcurrent>

#include <memory>

namespace {

CloudSyncFailure cancelled()
{
    return CloudSyncFailure(BackendError::make(BackendErrorKind::Cancelled));
}

// A token that is cancelled with `parent` and can also be cancelled on its own.
CancelToken childToken(const CancelToken &parent)
{
    CancelToken child = CancelToken::create();
    if (parent.isCancelled()) {
        child.cancel();
    } else if (CancelState *state = parent.state()) {
        QObject::connect(state, &CancelState::cancelRequested, child.state(),
                         [c = child.state()] { c->requestCancel(); });
    }
    return child;
}

template<typename Record>
using Converted = std::expected<QList<Record>, CloudSyncFailure>;

CloudSyncFailure notRows()
{
    return CloudSyncFailure(BackendError::make(BackendErrorKind::InvalidResponse));
}

// A page of rows as the server sent it. A plain array of objects is kept as its text, with
// each row's slice of it: every row is parsed by itself where it is read, so a page's values
// never all exist at once. Any other page is parsed whole, as every answer used to be.
struct PageRows
{
    QByteArray text;
    QList<QByteArrayView> rowTexts; // slices of `text`
    QJsonArray parsed;              // the rows of a page parsed whole
    bool wholeParsed = false;

    qsizetype size() const { return wholeParsed ? parsed.size() : rowTexts.size(); }

    // Row `i`; nullopt when its text is not JSON (the page is then no answer at all).
    std::optional<QJsonValue> row(qsizetype i) const
    {
        if (wholeParsed)
            return parsed.at(i);
        QJsonParseError error{};
        const QByteArrayView slice = rowTexts.at(i);
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(slice.data(), slice.size()), &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
};

// The rows of a page's text. An object reads as no rows and anything that is not JSON as no
// answer, as for any other table read. Runs on a worker thread.
std::expected<PageRows, CloudSyncFailure> pageRowsOf(QByteArray text)
{
    PageRows page;
    if (std::optional<QList<QByteArrayView>> rows = JsonArrayText::elements(text)) {
        page.rowTexts = std::move(*rows);
        page.text = std::move(text);
        return page;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isArray() && !doc.isObject())
        return std::unexpected(notRows());
    page.parsed = doc.array();
    page.wholeParsed = true;
    return page;
}

// Whether `failure` is a row whose text is not JSON: the page then was no answer at all, which
// counts before any row that did not decode.
bool isUnreadable(const CloudSyncFailure &failure)
{
    return failure.backendError() != nullptr;
}

// Rows `first` to `first + count - 1` of a page, each read with `decode`; the first row that
// does not read fails the lot, unless a later row is not JSON. Runs on a worker thread.
template<typename Record, typename Decode>
Converted<Record> convertRows(const PageRows &rows, qsizetype first, qsizetype count, const Decode &decode)
{
    QList<Record> records;
    records.reserve(count);
    std::optional<DecodingError> failed;
    for (qsizetype i = first; i < first + count; ++i) {
        const std::optional<QJsonValue> json = rows.row(i);
        if (!json)
            return std::unexpected(notRows());
        if (failed)
            continue;
        std::expected<Record, DecodingError> record = decode(*json);
        if (record)
            records.append(std::move(*record));
        else
            failed = record.error();
    }
    if (failed)
        return std::unexpected(*failed);
    return records;
}

// A page is read in slices on the thread pool, one slice per worker thread but none shorter
// than this: the GUI thread stays free while thousands of rows are parsed and their token
// payloads decoded and encoded again, and a page costs about a slice's time.
constexpr qsizetype shortestSlice = 64;

template<typename Record>
using ConvertedSlices = std::expected<QList<QList<Record>>, CloudSyncFailure>;

// The rows of a page read with `decode` off the GUI thread, in their order, in the slices they
// were read in (joined later on the pool); a row that is not JSON, else the first row that does
// not read (in page order), gives the error.
template<typename Record, typename Decode>
QCoro::Task<ConvertedSlices<Record>> convertPage(std::shared_ptr<const PageRows> rows, Decode decode)
{
    const qsizetype workers = qMax(1, QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype rowCount = rows->size();
    const qsizetype slice = qMax(shortestSlice, (rowCount + workers - 1) / workers);
    QList<QFuture<Converted<Record>>> slices;
    for (qsizetype first = 0; first < rowCount; first += slice) {
        const qsizetype count = qMin(slice, rowCount - first);
        slices.append(QtConcurrent::run([rows, first, count, decode] {
            return convertRows<Record>(*rows, first, count, decode);
        }));
    }
    // The slices hold the page now: the last one to end frees it on its worker thread, since
    // freeing thousands of parsed values would hold up the GUI thread too.
    rows.reset();
    QList<QList<Record>> records;
    records.reserve(slices.size());
    std::optional<CloudSyncFailure> failed;
    for (QFuture<Converted<Record>> &pending : slices) {
        // The slice's records are taken from the future, not copied: a copy would copy every
        // record here and free the future's own records on the GUI thread.
        const QFuture<void> ended(pending);
        co_await ended;
        Converted<Record> converted = pending.takeResult();
        if (!converted && isUnreadable(converted.error()))
            co_return std::unexpected(converted.error());
        if (!converted && !failed)
            failed = converted.error();
        else if (converted && !failed)
            records.append(std::move(*converted));
    }
    if (failed)
        co_return std::unexpected(*failed);
    co_return records;
}

// Rows `first` to `first + pageSize - 1` of `query`.
QCoro::Task<BackendResult> pageRows(TableQuery query, qint64 first, CancelToken token)
{
    query.range(first, first + CloudSyncService::pageSize - 1).rowsAsText();
    BackendResult result = co_await query.execute(token);
    co_return result;
}

// The rows of a page that has come, found on the thread pool.
QCoro::Task<std::expected<PageRows, CloudSyncFailure>> readPage(BackendResult page)
{
    if (!page)
        co_return std::unexpected(CloudSyncFailure(page.error()));
    QFuture<std::expected<PageRows, CloudSyncFailure>> reading =
        QtConcurrent::run([text = std::move(page->body)]() mutable { return pageRowsOf(std::move(text)); });
    std::expected<PageRows, CloudSyncFailure> rows = co_await reading;
    co_return rows;
}

// The pages' slices joined into one list on the thread pool: gathering thousands of records
// into one list on the GUI thread moved every record there, page by page, and freed the slices
// there too.
template<typename Record>
QCoro::Task<QList<Record>> joinPages(QList<QList<Record>> pages)
{
    QFuture<QList<Record>> joining = QtConcurrent::run([pages = std::move(pages)]() mutable {
        qsizetype total = 0;
        for (const QList<Record> &page : std::as_const(pages))
            total += page.size();
        QList<Record> all;
        all.reserve(total);
        for (QList<Record> &page : pages)
            all.append(std::move(page));
        return all;
    });
    QList<Record> all = co_await joining;
    co_return all;
}

// Reads every row of `query` in pages of `pageSize`, ordered by "id". The next page is asked
// for as soon as a full page has come, and travels while that page is converted; a failed
// conversion gives that read up. A cancelled token ends the read before the next page. The
// pages are kept apart until the last one has come, then joined off the GUI thread.
template<typename Record, typename Decode>
QCoro::Task<std::expected<QList<Record>, CloudSyncFailure>> fetchPaged(TableQuery query, Decode decode,
                                                                       CancelToken token)
{
    QList<QList<Record>> pages;
    const CancelToken lookAhead = childToken(token);
    QCoro::Task<BackendResult> next = pageRows(query, 0, lookAhead);
    for (qint64 first = 0;; first += CloudSyncService::pageSize) {
        std::shared_ptr<const PageRows> rows;
        {
            BackendResult page = co_await std::move(next);
            QCoro::Task<std::expected<PageRows, CloudSyncFailure>> reading = readPage(std::move(page));
            std::expected<PageRows, CloudSyncFailure> read = co_await std::move(reading);
            if (!read)
                co_return std::unexpected(read.error());
            rows = std::make_shared<const PageRows>(std::move(*read));
        }
        const bool full = rows->size() >= CloudSyncService::pageSize;
        const bool more = full && !token.isCancelled();
        if (more)
            next = pageRows(query, first + CloudSyncService::pageSize, lookAhead);
        QCoro::Task<ConvertedSlices<Record>> conversion = convertPage<Record>(std::move(rows), decode);
        ConvertedSlices<Record> records = co_await std::move(conversion);
        if (!records || (more && token.isCancelled())) {
            if (more) {
                lookAhead.cancel();
                co_await std::move(next);
            }
            if (!records)
                co_return std::unexpected(records.error());
            co_return std::unexpected(cancelled());
        }
        pages.append(std::move(*records));
        if (!full) {
            QCoro::Task<QList<Record>> joining = joinPages(std::move(pages));
            QList<Record> all = co_await std::move(joining);
            co_return all;
        }
        if (!more)
            co_return std::unexpected(cancelled());
    }
}

} // namespace

QCoro::Task<std::expected<QList<Sample>, CloudSyncFailure>>
CloudSyncService::fetchAllSamples(BackendClient *client, QUuid userId, QDateTime now, CancelToken token)
{
    TableQuery query = client->from(QStringLiteral("samples"));
    query.select(RemoteSampleRow::selectColumns())
        .eq(QStringLiteral("user_id"), UuidText::upper(userId))
        .order(QStringLiteral("id"), {.ascending = true, .nullsFirst = false});
    return fetchPaged<Sample>(query, [now](const QJsonValue &json) { return RemoteSampleRow::decodeSample(json, now); },
                              token);
}

QCoro::Task<std::expected<QList<Project>, CloudSyncFailure>>
CloudSyncService::fetchAllProjects(BackendClient *client, QUuid userId, QDateTime now, CancelToken token)
{
    TableQuery query = client->from(QStringLiteral("projects"));
    query.select(QStringLiteral("*"))
        .eq(QStringLiteral("user_id"), UuidText::upper(userId))
        .order(QStringLiteral("id"), {.ascending = true, .nullsFirst = false});
    const auto decode = [now](const QJsonValue &json) -> std::expected<Project, DecodingError> {
        const std::expected<ProjectRow, DecodingError> row = ProjectRow::decode(json);
        if (!row)
            return std::unexpected(row.error());
        return row->toProject(now);
    };
    return fetchPaged<Project>(query, decode, token);
}

QCoro::Task<std::expected<std::optional<VorlaProfile>, CloudSyncFailure>>
CloudSyncService::fetchProfile(BackendClient *client, QUuid userId, QDateTime now, CancelToken token)
{
    TableQuery query = client->from(QStringLiteral("vorla_profiles"));
    query.select(QStringLiteral("*"))
        .eq(QStringLiteral("user_id"), UuidText::upper(userId))
        .order(QStringLiteral("updated_at"), {.ascending = false, .nullsFirst = false})
        .limit(1);
    const BackendResult result = co_await query.execute(token);
    if (!result)
        co_return std::unexpected(CloudSyncFailure(result.error()));
    if (result->rows.isEmpty())
        co_return std::optional<VorlaProfile>();
    const std::expected<VorlaProfileRow, DecodingError> row = VorlaProfileRow::decode(result->rows.first());
    if (!row)
        co_return std::unexpected(CloudSyncFailure(row.error()));
    co_return std::optional<VorlaProfile>(row->toProfile(now));
}

QCoro::Task<CloudSyncService::Fetched> CloudSyncService::fetchLibrary(BackendClient *client, QUuid userId, QDateTime now,
                                                                      CancelToken token)
{
    // The three reads run at once; their results are taken in a fixed order, and the first
    // failure cancels the reads still running and waits for them before it is reported.
    const CancelToken reads = childToken(token);
    auto samplesTask = fetchAllSamples(client, userId, now, reads);
    auto projectsTask = fetchAllProjects(client, userId, now, reads);
    auto profileTask = fetchProfile(client, userId, now, reads);

    auto samples = co_await std::move(samplesTask);
    if (!samples) {
        reads.cancel();
        co_await std::move(projectsTask);
        co_await std::move(profileTask);
        co_return std::unexpected(samples.error());
    }
    auto projects = co_await std::move(projectsTask);
    if (!projects) {
        reads.cancel();
        co_await std::move(profileTask);
        co_return std::unexpected(projects.error());
    }
    auto profile = co_await std::move(profileTask);
    if (!profile)
        co_return std::unexpected(profile.error());
    co_return LibrarySnapshot{std::move(*samples), std::move(*projects), std::move(*profile)};
}

QCoro::Task<> CloudSyncService::performSync(CancelToken token)
{
    const QPointer<CloudSyncService> self(this);
    const QPointer<LibraryStore> store = m_libraryStore;
    if (!store)
        co_return;
    const QUuid generation = m_syncGeneration;
    const QUuid fetchId = QUuid::createUuid();
    setActiveFetchID(fetchId);
    const std::optional<QUuid> startUser = currentUserId();
    setState({CloudSyncState::syncing, {}});
    setSyncUIState({CloudSyncUIState::syncing, {}});
    if (!store->hasCompletedInitialLoad()) {
        store->setIsLoading(true);
        store->setError(std::nullopt);
    }

    Fetched fetched = std::unexpected(CloudSyncFailure(CloudSyncError::notSignedIn));
    if (const std::optional<QUuid> user = currentUserId()) {
        BackendClient *client = m_client;
        const QDateTime now = m_clock->now();
        Fetched result = co_await fetchLibrary(client, *user, now, token);
        fetched = std::move(result);
        if (!self)
            co_return;
    }
    if (fetched && token.isCancelled())
        fetched = std::unexpected(cancelled());

    // Only the newest run of the current sync, for the account it started with, may touch
    // the library or the state; every other run ends without a trace.
    const bool current = m_syncGeneration == generation && m_activeFetchID == fetchId
                         && currentUserId() == startUser && store;
    if (fetched) {
        if (current)
            applySnapshot(*store, std::move(*fetched));
        co_return;
    }
    if (!token.isCancelled() && current)
        handleSyncError(fetched.error(), *store);
}

void CloudSyncService::applySnapshot(LibraryStore &store, LibrarySnapshot snapshot)
{
    store.setSamples(snapshot.samples);
    store.setProjects(snapshot.projects);
    store.setVorlaProfile(snapshot.profile);
    store.setIsLoading(false);
    store.setError(std::nullopt);
    store.setHasCompletedInitialLoad(true);
    setState({CloudSyncState::idle, {}});
    setSyncUIState({CloudSyncUIState::idle, {}});
    setLastSyncedAt(m_clock->now());
    m_notifications->post(LibraryNotifications::cloudLibraryDidRefresh);
    if (m_tokenBackfill)
        m_tokenBackfill(snapshot.samples);
}

void CloudSyncService::handleSyncError(const CloudSyncFailure &failure, LibraryStore &store)
{
    const QString message = failure.message();
    store.setError(message);
    store.setIsLoading(false);
    setState(CloudSyncState::failed(message));
    setSyncUIState(CloudSyncUIState::failed(message));
}
