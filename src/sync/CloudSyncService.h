#pragma once

#include "CloudSyncFailure.h"
#include "CloudSyncState.h"
#include "CloudSyncUIState.h"
#include "DesignTokens.h"
#include "LibraryStore.h"
#include "PendingGeneratedProfile.h"
#include "ProfileGenerationGate.h"
#include "Project.h"
#include "Sample.h"
#include "VorlaProfile.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

class BackendClient;
class Clock;

class NotificationCenter;
class UserDefaults;

// Keeps the signed-in user's library in step with the backend. Lives on the GUI thread.
//
// Every write reads the signed-in user from the backend client before it starts and again after
// its request; when nobody is signed in, or another account is, it fails with
// CloudSyncError::notSignedIn and leaves the library alone. The library follows the backend
// write, never the other way round.
class CloudSyncService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the cloud sync service")
    Q_PROPERTY(bool isGeneratingProfile READ isGeneratingProfile NOTIFY profileGenerationGateChanged)

public:
    using WriteResult = std::expected<void, CloudSyncFailure>;

    static inline const QString storageBucket = QStringLiteral("screenshots");

    // On the process-wide backend client, the system clock and the standard user defaults.
    explicit CloudSyncService(QObject *parent = nullptr);
    CloudSyncService(BackendClient &client, Clock &clock, UserDefaults &defaults,
                     NotificationCenter &notifications, QObject *parent = nullptr);
    ~CloudSyncService() override;

    BackendClient &client() const { return *m_client; }

    // The library that writes and sync runs keep in line; held weakly.
    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);

    // "<lower user id>/<lower sample id>.png"
    static QString screenshotPath(const QUuid &userId, const QUuid &sampleId);

    // Stores the PNG in the "screenshots" bucket, then the sample's row; returns the stored
    // sample (new screenshot path and updatedAt), which the library now holds first.
    QCoro::Task<std::expected<Sample, CloudSyncFailure>> uploadSample(Sample sample, QByteArray png);
    // Sends only the editable fields that differ from `previous`; nothing when none does.
    QCoro::Task<WriteResult> updateSample(Sample edited, Sample previous);
    // Replaces the sample's tokens and colours, for `expectedUserId` only.
    QCoro::Task<WriteResult> updateSampleTokens(DesignTokens tokens, QUuid sampleId, QUuid expectedUserId);
    // Deletes the row, then the screenshot (a failed removal of the screenshot is ignored).
    QCoro::Task<WriteResult> deleteSample(QUuid sampleId);

    // Store the profile / project with updatedAt = now, then put it into the library.
    QCoro::Task<WriteResult> uploadProfile(VorlaProfile profile);
    QCoro::Task<WriteResult> uploadProject(Project project);

    // Lets one profile generation run at a time. Callers begin it before generating (and skip
    // the generation without an id) and finish it with their id afterwards.
    const ProfileGenerationGate &profileGenerationGate() const { return m_profileGenerationGate; }
    void setProfileGenerationGate(const ProfileGenerationGate &gate);
    std::optional<QUuid> beginProfileGeneration();
    void finishProfileGeneration(const QUuid &requestId);
    bool isGeneratingProfile() const { return m_profileGenerationGate.isBusy(); }

    const std::optional<PendingGeneratedProfile> &pendingGeneratedProfile() const { return m_pendingGeneratedProfile; }
    void setPendingGeneratedProfile(const std::optional<PendingGeneratedProfile> &pending);

Q_SIGNALS:
    void libraryStoreChanged();
    void profileGenerationGateChanged();
    void pendingGeneratedProfileChanged();

private:
    // The signed-in user's id; none when nobody (or no readable id) is signed in.
    std::optional<QUuid> currentUserId() const;
    // True while `userId` is still the signed-in user.
    bool isSignedInAs(const QUuid &userId) const;
    QString updateTimestamp() const;

    BackendClient *m_client;
    Clock *m_clock;
    UserDefaults *m_defaults;
    NotificationCenter *m_notifications;
    QPointer<LibraryStore> m_libraryStore;
    ProfileGenerationGate m_profileGenerationGate;
    std::optional<PendingGeneratedProfile> m_pendingGeneratedProfile;
};
