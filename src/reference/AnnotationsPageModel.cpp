#include "AnnotationsPageModel.h"

#include "Analytics.h"
#include "AuthClient.h"
#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "JsonFields.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "ReferencePrompt.h"
#include "ReferenceLinks.h"
#include "ReferenceService.h"
#include "SearchFold.h"
#include "ServiceEndpoints.h"
#include "TextTrim.h"
#include "UuidText.h"

#include <QLocale>

namespace {

std::optional<QString> nonNullString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::expected<AnnotationsPageModel::Row, DecodingError> decodeRow(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(DecodingError::notAnObject);
    const QJsonObject object = value.toObject();
    AnnotationsPageModel::Row row;
    JsonFields::StrictReader reader;
    reader.required(row.id, JsonFields::uuid(object.value(QLatin1String("id"))));
    reader.required(row.body, JsonFields::string(object.value(QLatin1String("body"))));
    reader.optional(row.x, JsonFields::number(object.value(QLatin1String("x"))));
    reader.optional(row.y, JsonFields::number(object.value(QLatin1String("y"))));
    reader.required(row.createdAt, JsonFields::isoDate(object.value(QLatin1String("created_at"))));
    reader.required(row.sampleID, JsonFields::uuid(object.value(QLatin1String("sample_id"))));
    if (reader.error())
        return std::unexpected(*reader.error());
    const QJsonValue sample = object.value(QLatin1String("samples"));
    if (!sample.isObject())
        return row;
    const QJsonObject design = sample.toObject();
    row.hasSample = true;
    reader.optional(row.name, JsonFields::string(design.value(QLatin1String("name"))));
    reader.optional(row.screenshotPath, JsonFields::string(design.value(QLatin1String("screenshot_path"))));
    reader.optional(row.isArchived, JsonFields::boolean(design.value(QLatin1String("is_archived"))));
    const QJsonValue owner = design.value(QLatin1String("profiles"));
    if (owner.isObject())
        row.ownerUsername = nonNullString(owner.toObject(), QStringLiteral("username"));
    if (reader.error())
        return std::unexpected(*reader.error());
    return row;
}

AnnotatedDesign::Note noteOf(const AnnotationsPageModel::Row &row)
{
    return {row.id, row.body, row.x.has_value() && row.y.has_value(), row.x, row.y, row.createdAt};
}

} // namespace

AnnotationsPageModel::Services AnnotationsPageModel::Services::standard()
{
    const ServiceEndpoints &endpoints = ServiceEndpoints::current();
    return {&backendClient(), Clock::system(), NotificationCenter::defaultCenter(), endpoints.webHost,
            endpoints.backendProjectURL};
}

AnnotationsPageModel::AnnotationsPageModel(QObject *parent)
    : AnnotationsPageModel(Services::standard(), parent)
{
}

AnnotationsPageModel::AnnotationsPageModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_dates(m_services.clock ? m_services.clock : Clock::system())
    , m_cards(new AnnotatedDesignList(&m_dates, this))
{
    m_cards->setLinks({m_services.webHost, m_services.projectURL});
    if (m_services.client)
        connect(m_services.client->auth(), &AuthClient::stateChanged, this, &AnnotationsPageModel::followAccount);
}

AnnotationsPageModel::~AnnotationsPageModel()
{
    m_life.cancel();
}

void AnnotationsPageModel::setUsername(const QString &username)
{
    if (username == m_username)
        return;
    m_username = username;
    Q_EMIT usernameChanged();
}

std::optional<QUuid> AnnotationsPageModel::signedInUser() const
{
    return m_services.client ? ReferenceService::signedInUser(m_services.client) : std::nullopt;
}

// Whoever signs out or in takes the previous account's notes off the page.
void AnnotationsPageModel::followAccount()
{
    if (!m_account || signedInUser() == m_account)
        return;
    m_account.reset();
    setDesigns({});
    setQuery(QString());
    setCopiedID(std::nullopt);
}

int AnnotationsPageModel::noteCount() const
{
    qsizetype count = 0;
    for (const AnnotatedDesign &design : m_designs)
        count += design.notes.size();
    return int(count);
}

QString AnnotationsPageModel::headline() const
{
    return headline(noteCount(), int(m_designs.size()));
}

QString AnnotationsPageModel::headline(int noteCount, int designCount)
{
    if (noteCount < 1)
        return {};
    const QLocale locale;
    return locale.toString(noteCount) + (noteCount == 1 ? QStringLiteral(" note") : QStringLiteral(" notes"))
           + QStringLiteral(" on ") + locale.toString(designCount)
           + (designCount == 1 ? QStringLiteral(" design") : QStringLiteral(" designs"))
           + QStringLiteral(". The strongest signal in your profile.");
}

QString AnnotationsPageModel::limitLine() const
{
    return QStringLiteral("Showing your latest %1 notes.").arg(limit);
}

QString AnnotationsPageModel::noMatchText() const
{
    return QStringLiteral("Nothing you\u2019ve written mentions \u201C") + TextTrim::spacesAndTabs(m_query)
           + QStringLiteral("\u201D.");
}

void AnnotationsPageModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

void AnnotationsPageModel::setLoaded(bool loaded)
{
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void AnnotationsPageModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    Q_EMIT loadFailedChanged();
}

void AnnotationsPageModel::setDesigns(const QList<AnnotatedDesign> &designs)
{
    if (designs == m_designs)
        return;
    m_designs = designs;
    Q_EMIT designsChanged();
    refilter();
}

void AnnotationsPageModel::refilter()
{
    const bool hadMatches = hasMatches();
    m_cards->setDesigns(filter(m_designs, m_query));
    if (hadMatches != hasMatches())
        Q_EMIT filteredChanged();
}

void AnnotationsPageModel::setCopiedID(const std::optional<QUuid> &id)
{
    if (id == m_copiedID)
        return;
    m_copiedID = id;
    m_cards->setCopiedID(id);
    Q_EMIT copiedChanged();
}

QString AnnotationsPageModel::copiedIDText() const
{
    return m_copiedID ? UuidText::upper(*m_copiedID) : QString();
}

// MARK: Loading

void AnnotationsPageModel::startLoad()
{
    load();
}

QCoro::Task<> AnnotationsPageModel::load()
{
    followAccount();
    const std::optional<QUuid> user = signedInUser();
    if (!user) {
        setLoaded(true);
        co_return;
    }
    m_account = *user;
    co_await runLoad(this, m_services, *user, m_life);
}

QCoro::Task<> AnnotationsPageModel::runLoad(QPointer<AnnotationsPageModel> self, Services services, QUuid account,
                                            CancelToken cancel)
{
    const QString username = self->m_username;
    const TableQuery query = services.client->from(table)
                                 .select(columns)
                                 .eq(QStringLiteral("user_id"), UuidText::upper(account))
                                 .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
                                 .limit(limit);
    const BackendResult answer = co_await query.execute(cancel);
    if (!self || self->m_account != account)
        co_return; // gone, or another account's page by now
    std::expected<QList<Row>, DecodingError> rows = answer ? decodeRows(answer->rows)
                                                           : std::unexpected(DecodingError::missingValue);
    if (!rows) {
        self->setLoadFailed(true);
        self->setLoaded(true);
        co_return;
    }
    self->setDesigns(group(*rows, username));
    self->setLoadFailed(false);
    self->setLoaded(true);
}

std::expected<QList<AnnotationsPageModel::Row>, DecodingError> AnnotationsPageModel::decodeRows(const QJsonArray &rows)
{
    QList<Row> decoded;
    decoded.reserve(rows.size());
    for (const QJsonValue &value : rows) {
        std::expected<Row, DecodingError> row = decodeRow(value);
        if (!row)
            return std::unexpected(row.error());
        decoded.append(std::move(*row));
    }
    return decoded;
}

QList<AnnotatedDesign> AnnotationsPageModel::group(const QList<Row> &rows, const QString &username)
{
    QList<AnnotatedDesign> designs;
    QHash<QUuid, qsizetype> positions;
    for (const Row &row : rows) {
        const auto found = positions.constFind(row.sampleID);
        if (found != positions.cend()) {
            designs[*found].notes.append(noteOf(row));
            continue;
        }
        AnnotatedDesign design;
        design.id = row.sampleID;
        design.name = row.name.value_or(QStringLiteral("Untitled design"));
        design.screenshotPath = row.screenshotPath;
        design.ownerUsername = row.ownerUsername;
        if (row.ownerUsername && (username.isEmpty() || *row.ownerUsername != username))
            design.owner = row.ownerUsername;
        design.available = row.hasSample && row.ownerUsername && !row.isArchived.value_or(false);
        design.latestAt = row.createdAt;
        design.notes = {noteOf(row)};
        positions.insert(row.sampleID, designs.size());
        designs.append(std::move(design));
    }
    return designs;
}

QList<AnnotatedDesign> AnnotationsPageModel::filter(const QList<AnnotatedDesign> &designs, const QString &query)
{
    const QString folded = SearchFold::folded(TextTrim::spacesAndTabs(query));
    if (folded.isEmpty())
        return designs;
    QList<AnnotatedDesign> kept;
    for (const AnnotatedDesign &design : designs) {
        if (SearchFold::folded(design.name).contains(folded)) {
            kept.append(design);
            continue;
        }
        AnnotatedDesign narrowed = design;
        narrowed.notes.removeIf(
            [&](const AnnotatedDesign::Note &note) { return !SearchFold::folded(note.body).contains(folded); });
        if (!narrowed.notes.isEmpty())
            kept.append(std::move(narrowed));
    }
    return kept;
}

QHash<QUuid, int> AnnotationsPageModel::pinNumbers(const AnnotatedDesign &design)
{
    QHash<QUuid, int> numbers;
    int next = 1;
    for (const AnnotatedDesign::Note &note : design.notes) {
        if (note.hasPin)
            numbers.insert(note.id, next++);
    }
    return numbers;
}

// MARK: Actions

const AnnotatedDesign *AnnotationsPageModel::design(const QString &designID) const
{
    const std::optional<QUuid> id = UuidText::parse(designID);
    for (const AnnotatedDesign &design : m_designs) {
        if (id && design.id == *id)
            return &design;
    }
    return nullptr;
}

void AnnotationsPageModel::open(const QString &designID)
{
    const AnnotatedDesign *found = design(designID);
    if (!found || !found->available || !m_services.notifications)
        return;
    m_services.notifications->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(found->openingEntry()));
}

void AnnotationsPageModel::goToSaves()
{
    if (!m_services.notifications)
        return;
    LibraryNavigationRequest request;
    request.libraryTab = LibraryTab::allSaves;
    m_services.notifications->post(LibraryNotifications::openLibraryWithFilter, QVariant::fromValue(request));
}

void AnnotationsPageModel::copyPrompt(const QString &designID)
{
    const AnnotatedDesign *found = design(designID);
    if (!found || !found->available || !found->ownerUsername)
        return;
    const QString id = UuidText::lower(found->id);
    const std::optional<QUrl> link = ReferenceLinks::webPage(m_services.webHost, {*found->ownerUsername, id});
    const QString prompt = ReferencePrompt::prompt(found->name, found->id, link ? link->toString() : QString(),
                                                   found->isMotion());
    Pasteboard::shared()->copyText(prompt);
    const QUuid copied = found->id;
    setCopiedID(copied);
    Analytics::track(AnalyticsEvent::referenceMcpRequestCopied,
                     {{QStringLiteral("sample_id"), id}, {QStringLiteral("source"), QStringLiteral("annotations")}});
    expireCopied(this, m_services.clock ? m_services.clock : Clock::system(), copied, m_life);
}

QCoro::Task<> AnnotationsPageModel::expireCopied(QPointer<AnnotationsPageModel> self, Clock *clock, QUuid id,
                                                 CancelToken cancel)
{
    co_await clock->sleep(copiedDuration, cancel);
    if (self && self->m_copiedID == id)
        self->setCopiedID(std::nullopt);
}
