#include "LibraryStore.h"

#include <algorithm>

namespace {

template<typename T, typename Signal>
void assign(LibraryStore *store, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(store->*changed)();
}

template<typename Item>
qsizetype indexOf(const QList<Item> &items, const QUuid &id)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const Item &item) { return item.id == id; });
    return it == items.end() ? -1 : qsizetype(it - items.begin());
}

} // namespace

LibraryStore::LibraryStore(QObject *parent)
    : QObject(parent)
{
}

void LibraryStore::setSamples(const QList<Sample> &samples)
{
    assign(this, m_samples, samples, &LibraryStore::samplesChanged);
}

void LibraryStore::setProjects(const QList<Project> &projects)
{
    assign(this, m_projects, projects, &LibraryStore::projectsChanged);
}

void LibraryStore::setVorlaProfile(const std::optional<VorlaProfile> &profile)
{
    assign(this, m_vorlaProfile, profile, &LibraryStore::vorlaProfileChanged);
}

void LibraryStore::setIsLoading(bool loading)
{
    assign(this, m_isLoading, loading, &LibraryStore::isLoadingChanged);
}

void LibraryStore::setError(const std::optional<QString> &error)
{
    assign(this, m_error, error, &LibraryStore::errorChanged);
}

void LibraryStore::setHasCompletedInitialLoad(bool completed)
{
    assign(this, m_hasCompletedInitialLoad, completed, &LibraryStore::hasCompletedInitialLoadChanged);
}

void LibraryStore::upsertSample(const Sample &sample)
{
    QList<Sample> samples = m_samples;
    const qsizetype index = indexOf(samples, sample.id);
    if (index >= 0)
        samples[index] = sample;
    else
        samples.prepend(sample);
    setSamples(samples);
}

void LibraryStore::upsertProject(const Project &project)
{
    QList<Project> projects = m_projects;
    const qsizetype index = indexOf(projects, project.id);
    if (index >= 0)
        projects[index] = project;
    else
        projects.append(project);
    setProjects(projects);
}

void LibraryStore::removeSamples(const QSet<QUuid> &ids)
{
    QList<Sample> samples = m_samples;
    samples.removeIf([&](const Sample &sample) { return ids.contains(sample.id); });
    if (samples.size() != m_samples.size()) {
        m_samples = std::move(samples);
        Q_EMIT samplesChanged();
    }
}

bool LibraryStore::updateSample(const Sample &sample)
{
    if (indexOf(m_samples, sample.id) < 0)
        return false;
    upsertSample(sample);
    return true;
}

std::optional<Sample> LibraryStore::sample(const QUuid &id) const
{
    const qsizetype index = indexOf(m_samples, id);
    return index < 0 ? std::nullopt : std::optional<Sample>(m_samples.at(index));
}

std::optional<Project> LibraryStore::project(const QUuid &id) const
{
    const qsizetype index = indexOf(m_projects, id);
    return index < 0 ? std::nullopt : std::optional<Project>(m_projects.at(index));
}

QList<Sample> LibraryStore::activeSamples() const
{
    QList<Sample> active;
    std::copy_if(m_samples.begin(), m_samples.end(), std::back_inserter(active),
                 [](const Sample &sample) { return !sample.isArchived; });
    return active;
}

LibraryStore::AllSaves LibraryStore::allSaves(const QList<Sample> &ownSamples,
                                              const QList<SavedSample> &savedSamples)
{
    AllSaves result;
    QSet<QUuid> ownIDs;
    for (const Sample &sample : ownSamples) {
        if (sample.isArchived)
            continue;
        result.samples.append(sample);
        ownIDs.insert(sample.id);
    }
    std::stable_sort(result.samples.begin(), result.samples.end(),
                     [](const Sample &a, const Sample &b) { return a.createdAt > b.createdAt; });
    for (const SavedSample &save : savedSamples) {
        if (!ownIDs.contains(save.sampleID))
            result.saves.append(save);
    }
    std::stable_sort(result.saves.begin(), result.saves.end(),
                     [](const SavedSample &a, const SavedSample &b) { return a.savedAt > b.savedAt; });
    return result;
}

void LibraryStore::reset()
{
    setSamples({});
    setProjects({});
    setVorlaProfile(std::nullopt);
    setIsLoading(false);
    setError(std::nullopt);
    setHasCompletedInitialLoad(false);
}
