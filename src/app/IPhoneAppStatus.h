#pragma once

#include "CancelToken.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

class BackendClient;

// Whether the signed-in user has ever used the companion iPhone app: the "has_used_ios" column
// of their profile, or else an iPhone row among their device tokens. One shared instance keeps
// the answer for the life of the process, so it survives the banner leaving the screen.
// hasUsedIPhone is undecided (undefined in QML) until the answer for the session's user is in.
class IPhoneAppStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use the shared status")
    Q_PROPERTY(QVariant hasUsedIPhone READ hasUsedIPhoneForView NOTIFY hasUsedIPhoneChanged)

public:
    // A "profiles" row.
    struct Row
    {
        std::optional<bool> hasUsedIOS;
        // nullopt when has_used_ios is neither a Boolean, null nor missing.
        static std::optional<Row> decode(const QJsonObject &row);
    };

    explicit IPhoneAppStatus(BackendClient *client, QObject *parent = nullptr);

    // The process-wide instance, on the shared backend client.
    static IPhoneAppStatus *shared();

    std::optional<bool> hasUsedIPhone() const { return m_hasUsedIPhone; }
    QVariant hasUsedIPhoneForView() const;
    std::optional<QUuid> loadedFor() const { return m_loadedFor; }
    // Sets both fields (fixtures and previews).
    void setState(std::optional<bool> hasUsedIPhone, std::optional<QUuid> loadedFor);

    // Settles the answer for the user of the current session. A load that `cancel` withdrew
    // changes nothing after the withdrawal.
    QCoro::Task<> load(CancelToken cancel = {});

Q_SIGNALS:
    void hasUsedIPhoneChanged();
    void loadedForChanged();

private:
    void setHasUsedIPhone(std::optional<bool> value);
    void setLoadedFor(std::optional<QUuid> user);
    // True, false, or nullopt when the query failed.
    QCoro::Task<std::optional<bool>> queryProfile(QUuid user, CancelToken cancel);
    QCoro::Task<bool> queryIPhoneDevice(QUuid user, CancelToken cancel);

    QPointer<BackendClient> m_client;
    std::optional<bool> m_hasUsedIPhone;
    std::optional<QUuid> m_loadedFor;
};
