#include "IPhoneAppBannerState.h"

#include "Analytics.h"
#include "AuthManager.h"
#include "UserDefaults.h"
#include "UuidText.h"

namespace {

QStringList pieces(const QString &list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void track(AnalyticsEvent event)
{
    Analytics::track(event, {{QStringLiteral("app"), QStringLiteral("iphone")},
                             {QStringLiteral("surface"), QLatin1String(IPhoneAppBannerState::surface)}});
}

QCoro::Task<> loadStatus(QPointer<IPhoneAppStatus> status, CancelToken cancel)
{
    if (status)
        co_await status->load(cancel);
}

} // namespace

IPhoneAppBannerState::IPhoneAppBannerState(QObject *parent)
    : QObject(parent)
{
    setDefaults(UserDefaults::standard());
}

IPhoneAppBannerState::~IPhoneAppBannerState()
{
    m_load.cancel();
}

bool IPhoneAppBannerState::isDismissed(const QString &list, const QString &key)
{
    return pieces(list).contains(key); // whole pieces, letter case included
}

QString IPhoneAppBannerState::appendingDismissal(const QString &list, const QString &key)
{
    QStringList ids = pieces(list);
    ids.append(key);
    return ids.join(QLatin1Char(','));
}

void IPhoneAppBannerState::setDefaults(UserDefaults *defaults)
{
    m_defaults = defaults;
    const QString stored = defaults ? defaults->stringValue(QLatin1String(dismissedForKey)) : QString();
    if (stored == m_dismissedFor)
        return;
    m_dismissedFor = stored;
    Q_EMIT dismissedForChanged();
    Q_EMIT shouldShowChanged();
}

void IPhoneAppBannerState::setAuthManager(AuthManager *manager)
{
    if (m_authManager == manager)
        return;
    if (m_authManager)
        m_authManager->disconnect(this);
    m_authManager = manager;
    if (manager)
        connect(manager, &AuthManager::currentUserChanged, this, &IPhoneAppBannerState::userChanged);
    Q_EMIT authManagerChanged();
    userChanged();
}

IPhoneAppStatus *IPhoneAppBannerState::status() const
{
    return m_status;
}

void IPhoneAppBannerState::setStatus(IPhoneAppStatus *status)
{
    if (!status && m_active)
        status = IPhoneAppStatus::shared();
    if (m_status == status)
        return;
    m_status = status;
    followStatus();
    Q_EMIT statusChanged();
    Q_EMIT shouldShowChanged();
    restartLoad();
}

void IPhoneAppBannerState::followStatus()
{
    disconnect(m_statusConnection);
    if (m_status)
        m_statusConnection = connect(m_status, &IPhoneAppStatus::hasUsedIPhoneChanged, this,
                                     &IPhoneAppBannerState::shouldShowChanged);
}

void IPhoneAppBannerState::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active && !m_status)
        setStatus(IPhoneAppStatus::shared());
    Q_EMIT activeChanged();
    restartLoad();
}

void IPhoneAppBannerState::setShowsCode(bool shows)
{
    if (m_showsCode == shows)
        return;
    m_showsCode = shows;
    Q_EMIT showsCodeChanged();
}

QString IPhoneAppBannerState::userKey() const
{
    return m_userKey;
}

void IPhoneAppBannerState::userChanged()
{
    const std::optional<QUuid> id = m_authManager && m_authManager->currentUser()
                                        ? UuidText::parse(m_authManager->currentUser()->id)
                                        : std::nullopt;
    const QString key = id ? UuidText::lower(*id) : QString();
    if (key == m_userKey)
        return;
    m_userKey = key;
    Q_EMIT userKeyChanged();
    Q_EMIT shouldShowChanged();
    restartLoad();
}

bool IPhoneAppBannerState::shouldShow() const
{
    if (!m_status || m_status->hasUsedIPhone() != false)
        return false;
    return !m_userKey.isEmpty() && !isDismissed(m_dismissedFor, m_userKey);
}

void IPhoneAppBannerState::restartLoad()
{
    m_load.cancel();
    m_load = {};
    if (!m_active || !m_status)
        return;
    const QPointer<IPhoneAppStatus> status(m_status);
    m_load = TaskHandle::start([status](CancelToken cancel) { return loadStatus(status, cancel); });
}

void IPhoneAppBannerState::showCode()
{
    setShowsCode(true);
    track(AnalyticsEvent::downloadAppClicked);
}

void IPhoneAppBannerState::dismiss()
{
    if (m_userKey.isEmpty())
        return;
    m_dismissedFor = appendingDismissal(m_dismissedFor, m_userKey);
    Q_EMIT dismissedForChanged();
    Q_EMIT shouldShowChanged();
    if (m_defaults)
        m_defaults->setString(QLatin1String(dismissedForKey), m_dismissedFor);
    track(AnalyticsEvent::downloadAppPromptDismissed);
}

void IPhoneAppBannerState::recordViewed()
{
    track(AnalyticsEvent::downloadAppPromptViewed);
}
