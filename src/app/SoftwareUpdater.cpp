#include "SoftwareUpdater.h"

#include "AlertPresenter.h"
#include "Clock.h"
#include "ServiceEndpoints.h"
#include "UpdaterDelegateBridge.h"
#include "UserDefaults.h"

#include <QPointer>

namespace {

SoftwareUpdater::Environment completed(SoftwareUpdater::Environment env)
{
    if (!env.defaults)
        env.defaults = UserDefaults::standard();
    if (!env.clock)
        env.clock = Clock::system();
    if (env.feedURL.isEmpty())
        env.feedURL = ServiceEndpoints::current().updateFeedURL;
    return env;
}

} // namespace

SoftwareUpdater::SoftwareUpdater(QObject *parent)
    : SoftwareUpdater(Environment{}, parent)
{
}

SoftwareUpdater::SoftwareUpdater(Environment environment, QObject *parent)
    : QObject(parent)
    , m_alerts(new AlertPresenter(this))
    , m_delegateBridge(std::make_unique<UpdaterDelegateBridge>())
{
    m_updaterController = new UpdateFeedChecker(completed(std::move(environment)), m_delegateBridge.get(), m_alerts, this);
    const QPointer<SoftwareUpdater> self(this);
    // The checker reports from inside a check; the state changes in a later turn of the loop.
    m_delegateBridge->onUpdateFound = [self](const QString &version) {
        QMetaObject::invokeMethod(self.data(), [self, version] {
            if (self)
                self->updateFound(version);
        }, Qt::QueuedConnection);
    };
    m_delegateBridge->onUpdateNotFound = [self] {
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self)
                self->updateNotFound();
        }, Qt::QueuedConnection);
    };
    m_updaterController->setAutomaticCheckInterval(automaticCheckInterval);
    m_updaterController->start();
    // Follows the checker's flag from the next turn of the loop on, its current value first.
    connect(m_updaterController, &UpdateFeedChecker::canCheckForUpdatesChanged, this,
            [this] { setCanCheckForUpdates(m_updaterController->canCheckForUpdates()); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { setCanCheckForUpdates(m_updaterController->canCheckForUpdates()); },
                              Qt::QueuedConnection);
}

SoftwareUpdater::~SoftwareUpdater()
{
    delete m_updaterController; // before the bridge it reports to
}

QVariant SoftwareUpdater::latestVersionForView() const
{
    return m_latestVersion ? QVariant(*m_latestVersion) : QVariant();
}

void SoftwareUpdater::setAdminSimulateUpdate(bool simulate)
{
    if (m_adminSimulateUpdate == simulate)
        return;
    m_adminSimulateUpdate = simulate;
    Q_EMIT adminSimulateUpdateChanged();
}

void SoftwareUpdater::checkForUpdates()
{
    m_updaterController->checkForUpdates();
}

void SoftwareUpdater::setCanCheckForUpdates(bool canCheck)
{
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

void SoftwareUpdater::updateFound(const QString &version)
{
    if (!m_updateAvailable) {
        m_updateAvailable = true;
        Q_EMIT updateAvailableChanged();
    }
    if (m_latestVersion != version) {
        m_latestVersion = version;
        Q_EMIT latestVersionChanged();
    }
}

void SoftwareUpdater::updateNotFound()
{
    if (m_updateAvailable) {
        m_updateAvailable = false;
        Q_EMIT updateAvailableChanged();
    }
    if (m_latestVersion) {
        m_latestVersion.reset();
        Q_EMIT latestVersionChanged();
    }
}
