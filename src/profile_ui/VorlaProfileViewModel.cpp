#include "VorlaProfileViewModel.h"

#include "ProfileValueLists.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ServiceEndpoints.h"

#include <QSet>

VorlaProfileViewModel::VorlaProfileViewModel(QObject *parent)
    : QObject(parent)
{
}

void VorlaProfileViewModel::setStore(ProfilePageStore *store)
{
    if (store == m_store)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (store) {
        const auto changed = [this] { recompute(); };
        m_connections << connect(store, &ProfilePageStore::derivedChanged, this, changed)
                      << connect(store, &ProfilePageStore::signalsChanged, this, changed)
                      << connect(store, &ProfilePageStore::signalsChanged, this, &VorlaProfileViewModel::signalsChanged)
                      << connect(store, &ProfilePageStore::insightsChanged, this, changed)
                      << connect(store, &ProfilePageStore::insightsChanged, this,
                                 &VorlaProfileViewModel::insightsChanged)
                      << connect(store, &ProfilePageStore::historyChanged, this, &VorlaProfileViewModel::historyChanged)
                      << connect(store, &ProfilePageStore::regenCooldownActiveChanged, this, changed)
                      << connect(store, &ProfilePageStore::contentWidthChanged, this,
                                 &VorlaProfileViewModel::layoutChanged);
    }
    Q_EMIT storeChanged();
    Q_EMIT layoutChanged();
    Q_EMIT signalsChanged();
    Q_EMIT insightsChanged();
    Q_EMIT historyChanged();
    recompute();
}

// The parsed profile is read only while there is a profile text, and once per change.
void VorlaProfileViewModel::recompute()
{
    const std::optional<QString> text = m_store ? m_store->profileText() : std::nullopt;
    const VorlaProfileSignals profile = m_store ? m_store->profileSignals() : VorlaProfileSignals();
    std::optional<VorlaProfileSignals::ParsedProfile> parsed;
    if (text)
        parsed = VorlaProfileSignals::parseProfileText(*text);
    m_headline = profile.headline.value_or(parsed ? parsed->headline.value_or(QString()) : QString());
    m_points = profile.points.value_or(parsed ? parsed->points : QList<VorlaProfilePoint>());
    m_fullText = parsed ? parsed->text : QString();
    const QList<VorlaEvidence> insightEvidence = m_store ? m_store->insights().evidence : QList<VorlaEvidence>();
    m_heroEvidence = heroEvidence(citedDesigns(m_points), insightEvidence);
    m_evidenceLabel = evidenceLabel(profile.points.has_value());
    Q_EMIT changed();
}

bool VorlaProfileViewModel::wideLayout() const
{
    return m_store && isWide(m_store->contentWidth());
}

QStringList VorlaProfileViewModel::traits() const
{
    return m_store ? m_store->insights().keywords() : QStringList();
}

QString VorlaProfileViewModel::change() const
{
    return m_store ? m_store->profileSignals().change.value_or(QString()) : QString();
}

QString VorlaProfileViewModel::nextIn() const
{
    return m_store ? nextIn(m_store->regenCooldownActive(), m_store->minutesUntilNextUpdate()) : QString();
}

QVariant VorlaProfileViewModel::spectrum() const
{
    return QVariant::fromValue(m_store ? m_store->profileSignals().spectrum : VorlaSpectrum());
}

int VorlaProfileViewModel::learnedFrom() const
{
    return m_store ? m_store->profileSignals().learnedFrom : 0;
}

int VorlaProfileViewModel::totalSwipes() const
{
    return m_store ? m_store->profileSignals().reactions : 0;
}

QVariant VorlaProfileViewModel::insights() const
{
    return QVariant::fromValue(m_store ? m_store->insights() : VorlaInsights());
}

QVariant VorlaProfileViewModel::history() const
{
    if (!m_store || !m_store->history())
        return QVariant();
    return QVariant::fromValue(*m_store->history());
}

// MARK: The guide

QList<QUrl> VorlaProfileViewModel::guideThumbnails() const
{
    if (!m_store)
        return {};
    const SavedSamplesService *saves = m_store->savedSamplesService();
    const ServiceEndpoints endpoints = ServiceEndpoints::current();
    const QUrl webHost = m_store->environment().webHost.isEmpty() ? endpoints.webHost : m_store->environment().webHost;
    return guideThumbnails(m_store->activeSamples(), saves ? saves->savedSamples() : QList<SavedSample>(), webHost,
                           endpoints.backendProjectURL);
}

QVariantList VorlaProfileViewModel::guideThumbnailsValue() const
{
    QVariantList list;
    for (const QUrl &url : guideThumbnails())
        list.append(url);
    return list;
}

bool VorlaProfileViewModel::swipesDone() const
{
    return m_store && swipesDone(m_store->profileSignals());
}

bool VorlaProfileViewModel::ready() const
{
    return m_store && m_store->signalCount() >= ProfilePageStore::requiredSamples;
}

bool VorlaProfileViewModel::hasConnection() const
{
    return m_store && m_store->connectionName().has_value();
}

QString VorlaProfileViewModel::guideNote() const
{
    return m_store && m_store->regenCooldownActive() ? m_store->nextUpdateText() : QString();
}

// MARK: Rules

QList<VorlaEvidence> VorlaProfileViewModel::citedDesigns(const QList<VorlaProfilePoint> &points)
{
    QList<VorlaEvidence> cited;
    QSet<QUuid> seen;
    for (const VorlaProfilePoint &point : points) {
        if (point.avoid)
            continue;
        for (const VorlaEvidence &design : point.evidence) {
            if (!seen.contains(design.id)) {
                seen.insert(design.id);
                cited.append(design);
            }
        }
    }
    return cited;
}

QList<VorlaEvidence> VorlaProfileViewModel::heroEvidence(const QList<VorlaEvidence> &cited,
                                                         const QList<VorlaEvidence> &insights)
{
    if (cited.size() < heroCitedMinimum)
        return insights;
    return cited.mid(0, heroEvidenceLimit);
}

QString VorlaProfileViewModel::evidenceLabel(bool structuredPoints)
{
    return structuredPoints ? tr("Based on designs you saved and liked") : tr("Because you saved");
}

QString VorlaProfileViewModel::nextIn(bool pausing, int minutes)
{
    return pausing ? QStringLiteral("in ") + QString::number(minutes) + QLatin1Char('m') : QString();
}

bool VorlaProfileViewModel::swipesDone(const VorlaProfileSignals &profile)
{
    return profile.reactions >= swipesWanted && profile.positive >= sidesWanted && profile.negative >= sidesWanted;
}

QList<QUrl> VorlaProfileViewModel::guideThumbnails(const QList<Sample> &samples, const QList<SavedSample> &saves,
                                                   const QUrl &webHost, const QUrl &projectURL)
{
    QList<QUrl> urls;
    for (const Sample &sample : samples) {
        if (!sample.screenshotPath || sample.screenshotPath->isEmpty())
            continue;
        const std::optional<QUrl> url = ReferenceEntry::fromSample(sample, QString()).imageURL(webHost, projectURL);
        if (url)
            urls.append(*url);
    }
    for (const SavedSample &save : saves) {
        if (save.screenshotURL)
            urls.append(*save.screenshotURL);
    }
    return urls;
}

// MARK: Pages

void VorlaProfileViewModel::post(const QString &name) const
{
    if (m_store && m_store->environment().notifications)
        m_store->environment().notifications->post(name);
}

void VorlaProfileViewModel::openLibraryUpload() const
{
    post(LibraryNotifications::openLibraryUpload);
}

void VorlaProfileViewModel::openRateView() const
{
    post(LibraryNotifications::openRateView);
}

void VorlaProfileViewModel::openAITools() const
{
    post(LibraryNotifications::openAITools);
}
