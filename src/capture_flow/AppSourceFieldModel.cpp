#include "AppSourceFieldModel.h"

#include "Clock.h"
#include "TextMetrics.h"
#include "TextTrim.h"
#include "UrlOpener.h"

#include <QRegularExpression>

namespace {

// The App Store's web host for app pages, then "/app/id" and the digits: only the short form
// of an app page address matches.
const QRegularExpression &appStoreIDPattern()
{
    static const QRegularExpression pattern(QStringLiteral("apps\\.apple\\.com/app/id([0-9]+)"));
    return pattern;
}

QString hostOrAddress(const QUrl &url)
{
    return url.host().isEmpty() ? AppSourceFieldModel::fullAddress(url) : url.host();
}

} // namespace

QString AppSourceFieldModel::completeLinkMessage()
{
    return QStringLiteral("Use a complete https:// link.");
}

QString AppSourceFieldModel::helpMessage()
{
    return QStringLiteral("Help others find the product behind this reference.");
}

std::optional<QUrl> AppSourceFieldModel::completeLinkURL(const QString &text)
{
    const QString candidate = TextTrim::spacesAndTabs(text);
    // The scheme as written must be "https" exactly (QUrl would lower-case it).
    if (!candidate.startsWith(QLatin1String("https:")))
        return std::nullopt;
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    return url;
}

QString AppSourceFieldModel::fullAddress(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool AppSourceFieldModel::isLinkLike(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(https?:|www\\.)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(TextTrim::spacesAndTabs(text)).hasMatch();
}

std::optional<QString> AppSourceFieldModel::appStoreID(const QString &text)
{
    const QRegularExpressionMatch match = appStoreIDPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString matched = match.captured(0);
    const QString digits = matched.mid(matched.lastIndexOf(QLatin1String("id")) + 2);
    if (digits.isEmpty())
        return std::nullopt;
    return digits;
}

AppSourceFieldModel::AppSourceFieldModel(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
    connect(this, &AppSourceFieldModel::queryChanged, this, &AppSourceFieldModel::dropdownChanged);
    connect(this, &AppSourceFieldModel::isFocusedChanged, this, &AppSourceFieldModel::dropdownChanged);
    connect(this, &AppSourceFieldModel::resultsChanged, this, &AppSourceFieldModel::dropdownChanged);
    connect(this, &AppSourceFieldModel::isSearchingChanged, this, &AppSourceFieldModel::dropdownChanged);
    connect(this, &AppSourceFieldModel::valueChanged, this, &AppSourceFieldModel::chipChanged);
    connect(this, &AppSourceFieldModel::selectedChanged, this, &AppSourceFieldModel::chipChanged);
}

AppSourceFieldModel::~AppSourceFieldModel()
{
    m_searchCancel.cancel();
}

AppStoreApp::Source AppSourceFieldModel::source()
{
    if (!m_source)
        m_source = AppStoreApp::Source::standard();
    return *m_source;
}

// MARK: Value, query and focus

void AppSourceFieldModel::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    // A selection describes the value it was made for, never another one.
    if (m_selected && m_value != m_selectedValue)
        setSelected(std::nullopt, QString());
    Q_EMIT valueChanged();
    resolveAppStoreLink();
}

void AppSourceFieldModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    queryDidChange();
}

void AppSourceFieldModel::setIsFocused(bool focused)
{
    if (m_isFocused == focused)
        return;
    m_isFocused = focused;
    if (focused)
        setListDismissed(false);
    Q_EMIT isFocusedChanged();
}

void AppSourceFieldModel::queryDidChange()
{
    setError(std::nullopt);
    setActive(-1);
    setListDismissed(false);
    if (!completeLinkURL(m_query) && !isLinkLike(m_query))
        setValue(TextTrim::spacesAndTabs(m_query));
    restartSearch();
}

// MARK: Search

void AppSourceFieldModel::restartSearch()
{
    // The running search no longer counts: its answer, if one comes, is dropped.
    m_searchCancel.cancel();
    ++m_searchGeneration;
    setIsSearching(false);
    const QString text = TextTrim::spacesAndTabs(m_query);
    if (TextMetrics::graphemeCount(text) < 2 || completeLinkURL(m_query) || isLinkLike(text)) {
        setResults({});
        return;
    }
    m_searchCancel = CancelToken::create();
    runSearch(QPointer<AppSourceFieldModel>(this), m_searchGeneration, text, m_searchCancel); // the outcome shows in the results
}

QCoro::Task<> AppSourceFieldModel::runSearch(QPointer<AppSourceFieldModel> self, quint64 generation, QString text,
                                             CancelToken cancel)
{
    QCoro::Task<bool> waiting = self->m_clock->sleep(std::chrono::milliseconds(debounceMs), cancel);
    co_await std::move(waiting);
    if (!self || self->m_searchGeneration != generation)
        co_return;
    self->setIsSearching(true);
    // A newer query cancels this request: each field has at most one search in flight.
    QCoro::Task<AppStoreSearchResult> searching = AppStoreApp::search(text, self->source(), cancel);
    const AppStoreSearchResult result = co_await std::move(searching);
    if (!self || self->m_searchGeneration != generation
        || (!result && result.error().kind == AppStoreSearchFailure::Kind::cancelled))
        co_return;
    if (result)
        self->setResults(*result);
    else
        self->setError(result.error().message); // the rows of the last search stay
    self->setIsSearching(false);
}

// MARK: Look-up of an App Store link

void AppSourceFieldModel::resolveAppStoreLink()
{
    ++m_lookupGeneration;
    if (m_selected)
        return;
    const std::optional<QString> appID = appStoreID(m_value);
    if (!appID)
        return;
    runLookup(QPointer<AppSourceFieldModel>(this), m_lookupGeneration, m_value, *appID); // the outcome shows in the chip
}

QCoro::Task<> AppSourceFieldModel::runLookup(QPointer<AppSourceFieldModel> self, quint64 generation, QString value,
                                             QString appID)
{
    QCoro::Task<std::optional<AppStoreApp>> looking = AppStoreApp::lookup(appID, self->source());
    const std::optional<AppStoreApp> app = co_await std::move(looking);
    // Only the look-up of the value still shown counts.
    if (!self || self->m_lookupGeneration != generation || self->m_value != value || self->m_selected)
        co_return;
    if (app)
        self->setSelected(app, value);
}

// MARK: Choices

void AppSourceFieldModel::commit(const QString &text)
{
    setValue(text);
    if (!completeLinkURL(text))
        setQuery(text);
    setIsFocused(false);
    setError(std::nullopt);
}

void AppSourceFieldModel::choose(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    const AppStoreApp app = m_results.at(index);
    setSelected(app, app.url);
    commit(app.url);
}

void AppSourceFieldModel::submit()
{
    if (m_active >= 0 && m_active < m_results.size()) {
        choose(m_active);
    } else if (const std::optional<QUrl> link = completeLinkURL(m_query)) {
        commit(fullAddress(*link));
    } else if (isLinkLike(m_query)) {
        setError(completeLinkMessage());
    } else {
        commit(TextTrim::spacesAndTabs(m_query));
    }
}

void AppSourceFieldModel::commitLink()
{
    if (const std::optional<QUrl> link = completeLinkURL(m_query))
        commit(fullAddress(*link));
}

void AppSourceFieldModel::useWithoutLink()
{
    commit(TextTrim::spacesAndTabs(m_query));
}

void AppSourceFieldModel::remove()
{
    setValue(QString());
    setSelected(std::nullopt, QString());
    setQuery(QString());
}

void AppSourceFieldModel::moveHighlightDown()
{
    setActive(std::min(m_active + 1, int(m_results.size()) - 1));
}

void AppSourceFieldModel::moveHighlightUp()
{
    setActive(std::max(m_active - 1, -1));
}

void AppSourceFieldModel::dismissList()
{
    setListDismissed(true);
}

void AppSourceFieldModel::openChipLink() const
{
    if (const std::optional<QUrl> link = completeLinkURL(m_value))
        UrlOpener::shared()->open(*link);
}

// MARK: What the view shows

QVariantList AppSourceFieldModel::resultsForView() const
{
    QVariantList rows;
    for (const AppStoreApp &app : m_results) {
        rows.append(QVariantMap{{QStringLiteral("id"), app.id},
                                {QStringLiteral("name"), app.name},
                                {QStringLiteral("publisher"), app.publisher},
                                {QStringLiteral("iconURL"), app.iconURL()}});
    }
    return rows;
}

QString AppSourceFieldModel::chipTitle() const
{
    if (m_selected)
        return m_selected->name;
    const std::optional<QUrl> link = completeLinkURL(m_value);
    return link ? hostOrAddress(*link).replace(QLatin1String("www."), QString()) : QString();
}

QString AppSourceFieldModel::chipSubtitle() const
{
    if (m_selected)
        return m_selected->publisher;
    const std::optional<QUrl> link = completeLinkURL(m_value);
    return link ? fullAddress(*link) : QString();
}

QString AppSourceFieldModel::chipTooltip() const
{
    const std::optional<QUrl> link = completeLinkURL(m_value);
    return link ? QStringLiteral("Open ") + fullAddress(*link) : QString();
}

QUrl AppSourceFieldModel::chipIconURL() const
{
    return m_selected ? m_selected->iconURL() : QUrl();
}

bool AppSourceFieldModel::showsDropdown() const
{
    return m_isFocused && !m_isListDismissed && !TextTrim::spacesAndTabs(m_query).isEmpty();
}

QString AppSourceFieldModel::linkRowTitle() const
{
    const std::optional<QUrl> link = completeLinkURL(m_query);
    return link ? QStringLiteral("Link ") + hostOrAddress(*link) : QString();
}

QString AppSourceFieldModel::linkRowSubtitle() const
{
    const std::optional<QUrl> link = completeLinkURL(m_query);
    return link ? fullAddress(*link) : QString();
}

QString AppSourceFieldModel::statusText() const
{
    if (m_isSearching)
        return QStringLiteral("Searching the App Store…");
    if (isLinkLike(m_query))
        return completeLinkMessage();
    return m_results.isEmpty() ? QStringLiteral("Search iOS apps, or paste an App Store, Google Play, or website link.")
                               : QStringLiteral("App Store · US");
}

QString AppSourceFieldModel::useWithoutLinkTitle() const
{
    return QStringLiteral("Use “%1” without a link").arg(TextTrim::spacesAndTabs(m_query));
}

// MARK: Setters that notify on change

void AppSourceFieldModel::setResults(const QList<AppStoreApp> &results)
{
    if (m_results == results)
        return;
    m_results = results;
    Q_EMIT resultsChanged();
}

void AppSourceFieldModel::setActive(int active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void AppSourceFieldModel::setIsSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void AppSourceFieldModel::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void AppSourceFieldModel::setSelected(const std::optional<AppStoreApp> &app, const QString &forValue)
{
    m_selectedValue = forValue;
    if (m_selected == app)
        return;
    m_selected = app;
    Q_EMIT selectedChanged();
}

void AppSourceFieldModel::setListDismissed(bool dismissed)
{
    if (m_isListDismissed == dismissed)
        return;
    m_isListDismissed = dismissed;
    Q_EMIT dropdownChanged();
}
