#pragma once

#include "Project.h"
#include "Sample.h"
#include "SavedSample.h"
#include "VorlaProfile.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <qqmlintegration.h>

#include <optional>

// The signed-in user's own library in memory: designs, projects and the preference profile,
// with the state of its loading. One store lives on the GUI thread and is shared by the views;
// cloud sync fills it. Every setter notifies only when the value really changes.
class LibraryStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY samplesChanged)
    Q_PROPERTY(int projectCount READ projectCount NOTIFY projectsChanged)
    Q_PROPERTY(bool hasVorlaProfile READ hasVorlaProfile NOTIFY vorlaProfileChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool hasCompletedInitialLoad READ hasCompletedInitialLoad WRITE setHasCompletedInitialLoad
                   NOTIFY hasCompletedInitialLoadChanged)

public:
    // Own designs and saves as the "All Saves" list shows them.
    struct AllSaves
    {
        QList<Sample> samples;     // non-archived own designs, newest createdAt first
        QList<SavedSample> saves;  // saves of designs that are not among those, newest save first
    };

    explicit LibraryStore(QObject *parent = nullptr);

    const QList<Sample> &samples() const { return m_samples; }
    const QList<Project> &projects() const { return m_projects; }
    const std::optional<VorlaProfile> &vorlaProfile() const { return m_vorlaProfile; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    bool hasCompletedInitialLoad() const { return m_hasCompletedInitialLoad; }

    int sampleCount() const { return int(m_samples.size()); }
    int projectCount() const { return int(m_projects.size()); }
    bool hasVorlaProfile() const { return m_vorlaProfile.has_value(); }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }

    // Replace the whole value; nothing is sorted or merged.
    void setSamples(const QList<Sample> &samples);
    void setProjects(const QList<Project> &projects);
    void setVorlaProfile(const std::optional<VorlaProfile> &profile);
    void setIsLoading(bool loading);
    void setError(const std::optional<QString> &error);
    void setHasCompletedInitialLoad(bool completed);

    // Replaces the first sample with the same id, or puts the sample first.
    void upsertSample(const Sample &sample);
    // Replaces the first project with the same id, or appends the project.
    void upsertProject(const Project &project);
    // Removes every sample whose id is in `ids`, keeping the order of the others; one change.
    void removeSamples(const QSet<QUuid> &ids);
    // Writes through a view's binding: replaces the first sample with that id. False (and no
    // change) when no sample with that id is loaded.
    bool updateSample(const Sample &sample);

    // The sample or project with that id, if loaded.
    std::optional<Sample> sample(const QUuid &id) const;
    std::optional<Project> project(const QUuid &id) const;

    // The samples that are not archived, in store order.
    QList<Sample> activeSamples() const;
    static AllSaves allSaves(const QList<Sample> &ownSamples, const QList<SavedSample> &savedSamples);

    // Back to the empty store: no samples, projects or profile, not loading, no error, not loaded.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void samplesChanged();
    void projectsChanged();
    void vorlaProfileChanged();
    void isLoadingChanged();
    void errorChanged();
    void hasCompletedInitialLoadChanged();

private:
    QList<Sample> m_samples;
    QList<Project> m_projects;
    std::optional<VorlaProfile> m_vorlaProfile;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    bool m_hasCompletedInitialLoad = false;
};
