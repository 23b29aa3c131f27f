#include "SocialSignIn.h"

#include "AuthCallback.h"
#include "AuthLog.h"
#include "BackendClient.h"
#include "ProviderUrlResolver.h"
#include "SocialSignInMessage.h"
#include "UrlOpener.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

constexpr qint64 newAccountWindowSeconds = 60;

SocialSignInError failureAt(SocialAuthFailure::Stage stage, const QString &detail)
{
    return SocialAuthFailure{stage, detail};
}

// The "code" of a callback, from its query or else its fragment read as a query.
QString authCode(const QString &urlText)
{
    const QUrl url(urlText);
    const QString code = QUrlQuery(url.query(QUrl::FullyEncoded)).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (!code.isEmpty())
        return code;
    return QUrlQuery(url.fragment(QUrl::FullyDecoded)).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

bool isRecentlyCreated(const AuthUser &user, const QDateTime &now)
{
    const QDateTime created = QDateTime::fromString(user.createdAt, Qt::ISODateWithMs);
    return created.isValid() && qAbs(created.secsTo(now)) < newAccountWindowSeconds;
}

void logFailure(SocialProvider provider, const SocialSignInError &error)
{
    if (const auto *failure = std::get_if<SocialAuthFailure>(&error))
        qCCritical(lcAccountAuth, "%s sign-in failed at %s", qUtf8Printable(rawValue(provider)),
                   qUtf8Printable(failure->text()));
}

} // namespace

SocialSignIn::SocialSignIn(BackendClient *client, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_clock(clock)
    , m_resolver(new ProviderUrlResolver(clock, this))
    , m_opener([](QUrl url) { return UrlOpener::shared()->openAwaitingAnswer(url); })
{
}

SocialSignIn::~SocialSignIn()
{
    cancelSocialSignIn();
}

void SocialSignIn::setBrowserOpener(BrowserAuthorization::Opener opener)
{
    m_opener = std::move(opener);
}

bool SocialSignIn::isPending() const
{
    return m_current && m_current->isPending();
}

QUrl SocialSignIn::unopenedUrl() const
{
    return m_current ? m_current->unopenedUrl() : QUrl();
}

bool SocialSignIn::deliverCallback(const QString &urlText)
{
    if (!isPending())
        return false;
    m_current->deliverCallback(urlText);
    return true;
}

void SocialSignIn::cancelSocialSignIn()
{
    if (m_current)
        m_current->cancel();
}

QCoro::Task<SocialSignIn::Outcome> SocialSignIn::runSocialSignIn(SocialProvider provider, CancelToken token)
{
    auto stage = SocialAuthFailure::Stage::browser;
    Outcome outcome = co_await signInThroughBrowser(provider, &stage, token);
    if (!outcome)
        logFailure(provider, outcome.error());
    co_return outcome;
}

QCoro::Task<SocialSignIn::Outcome> SocialSignIn::signInThroughBrowser(SocialProvider provider,
                                                                     SocialAuthFailure::Stage *stage,
                                                                     CancelToken token)
{
    QPointer<SocialSignIn> self(this);
    if (!m_client)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    QList<QPair<QString, QString>> extras;
    if (provider == SocialProvider::google)
        extras.append({QStringLiteral("prompt"), QStringLiteral("select_account")});
    const auto authorizeUrl = m_client->auth()->authorizeUrl(rawValue(provider), AuthCallback::authRedirectURL(), extras);
    if (!authorizeUrl)
        co_return std::unexpected(failureAt(*stage, socialFailureDetail(authorizeUrl.error())));

    const BrowserAuthorization::Result callback = co_await runBrowserAuthorization(*authorizeUrl, stage, token);
    if (!self || !m_client)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    if (!callback)
        co_return std::unexpected(callback.error());

    const QString code = authCode(*callback);
    if (code.isEmpty()) // the provider answered with an error instead of a code
        co_return std::unexpected(failureAt(*stage, QStringLiteral("the callback carried an error")));
    const AuthResult session = co_await m_client->auth()->exchangeCodeForSession(code);
    if (!self || !m_client)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    if (!session)
        co_return std::unexpected(failureAt(*stage, socialFailureDetail(session.error())));
    if (token.isCancelled())
        co_return std::unexpected(SocialSignInError(CancellationError{}));

    co_await tagNewAccount(*session, provider);
    if (!self || !m_client)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    if (!sessionIsStored(*session))
        co_return std::unexpected(failureAt(SocialAuthFailure::Stage::persistence, QStringLiteral("session not stored")));
    co_return *session;
}

QCoro::Task<BrowserAuthorization::Result> SocialSignIn::runBrowserAuthorization(QUrl authorizeUrl,
                                                                                SocialAuthFailure::Stage *stage,
                                                                                CancelToken token)
{
    QPointer<SocialSignIn> self(this);
    if (token.isCancelled())
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    // The step exists from here on, so that a cancel during the probe already ends it.
    if (m_current)
        m_current->cancel();
    auto *authorization = new BrowserAuthorization(m_clock, this);
    m_current = authorization;
    connect(authorization, &BrowserAuthorization::finished, this, &SocialSignIn::pendingChanged);
    connect(authorization, &BrowserAuthorization::browserNotOpened, this, &SocialSignIn::pendingChanged);
    Q_EMIT pendingChanged();
    const std::optional<QUrl> providerUrl = co_await m_resolver->resolve(authorizeUrl);
    if (!self)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    const QUrl start = providerUrl.value_or(authorizeUrl);
    BrowserAuthorization::Result result = co_await authorization->run(start, m_opener, token);
    authorization->deleteLater();
    if (!self)
        co_return std::unexpected(SocialSignInError(CancellationError{}));
    if (m_current == authorization)
        m_current = nullptr;
    if (result)
        *stage = SocialAuthFailure::Stage::exchange;
    co_return result;
}

QCoro::Task<> SocialSignIn::tagNewAccount(AuthSession session, SocialProvider provider)
{
    const AuthUser &user = session.user;
    if (!isRecentlyCreated(user, m_clock->now()) || user.userMetadata.contains(QLatin1String("signup_platform")))
        co_return;
    UserAttributes attributes;
    attributes.data = QJsonObject{{QStringLiteral("signup_platform"), QStringLiteral("macos")},
                                  {QStringLiteral("signup_method"), rawValue(provider)}};
    const auto updated = co_await m_client->auth()->updateUser(attributes);
    if (!updated)
        qCInfo(lcAccountAuth, "The new account could not be tagged with its sign-up method.");
}

bool SocialSignIn::sessionIsStored(const AuthSession &session) const
{
    // Read back what is on disk, not what the client holds in memory: a write that failed
    // would otherwise go unnoticed until the next launch finds no session.
    AuthClient *auth = m_client->auth();
    const auto stored = m_client->sessionStorage()->retrieve(auth->storageKey());
    if (!stored || !stored->has_value())
        return false;
    const auto storedSession = AuthSession::fromJson(QJsonDocument::fromJson(**stored).object(), m_clock->now());
    return storedSession && storedSession->user.id == session.user.id;
}
