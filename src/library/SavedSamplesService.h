#pragma once

#include "LibraryFailure.h"
#include "RefreshBaseline.h"
#include "SavedSample.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

class BackendClient;
class NotificationCenter;

// The signed-in user's saves of other people's designs. Lives on the GUI thread; the
// application owns one, and a view may make its own at any time (it starts with nothing loaded).
//
// Loads note the signed-in user at their start; a result that a newer load or an account
// change has overtaken is dropped.
class SavedSamplesService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int savedSampleCount READ savedSampleCount NOTIFY savedSamplesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool hasLoadedCurrentAccount READ hasLoadedCurrentAccount NOTIFY hasLoadedCurrentAccountChanged)

public:
    template<typename T>
    using Result = std::expected<T, LibraryFailure>;

    static inline const QString removeFailedMessage = QStringLiteral("Couldn’t remove this save. Please try again.");

    // On the shared backend client and the default notification center.
    explicit SavedSamplesService(QObject *parent = nullptr);
    SavedSamplesService(BackendClient &client, NotificationCenter &notifications, QObject *parent = nullptr);
    ~SavedSamplesService() override;

    // The saves, newest first.
    const QList<SavedSample> &savedSamples() const { return m_savedSamples; }
    int savedSampleCount() const { return int(m_savedSamples.size()); }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    // The account the saves were last loaded for.
    const std::optional<QUuid> &loadedAccountID() const { return m_loadedAccountID; }
    // True when the saves were loaded for the account signed in now.
    bool hasLoadedCurrentAccount() const;

    // Reloads the signed-in user's saves (500 rows a page, newest first). Never fails to the
    // caller: a failure is kept in error(). Posts "didFetchNewCommunitySaves" when the same
    // account's saves hold ids the previous load did not. With nobody signed in the list is
    // emptied without a request.
    QCoro::Task<> refresh();
    // The ids of the designs the signed-in user has saved. A cancellation when nobody is
    // signed in or the account changes during the read.
    QCoro::Task<Result<QSet<QUuid>>> fetchSavedSampleIDs();
    // Saves the design for the signed-in user ("23505", already saved, counts as success),
    // posts "didFetchNewCommunitySaves" while the same account is signed in, and returns the
    // user's saved design ids. A cancellation when nobody (or another account) is signed in.
    QCoro::Task<Result<QSet<QUuid>>> save(QUuid sampleId);
    // Deletes the signed-in user's save of the design and drops it from the list.
    QCoro::Task<Result<void>> unsave(QUuid sampleId);
    // Deletes the save and drops it from the list; on failure the list stays and error() says
    // so. Nothing happens when nobody is signed in.
    QCoro::Task<> removeSave(SavedSample save);

    // Back to nothing loaded; a load in flight is dropped.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void savedSamplesChanged();
    void isLoadingChanged();
    void errorChanged();
    void hasLoadedCurrentAccountChanged();

private:
    std::optional<QUuid> signedInUser() const;
    void setSavedSamples(const QList<SavedSample> &saves);
    void setIsLoading(bool loading);
    void setError(const std::optional<QString> &error);
    void setLoadedAccountID(const std::optional<QUuid> &account);
    void updateHasLoadedCurrentAccount();
    void dropSaves(const std::function<bool(const SavedSample &)> &matches);

    BackendClient *m_client;
    NotificationCenter *m_notifications;
    QUuid m_fetchID;
    RefreshBaseline<QUuid> m_baseline;
    std::optional<QUuid> m_loadedAccountID;
    QList<SavedSample> m_savedSamples;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    bool m_hasLoadedCurrentAccount = false;
};
