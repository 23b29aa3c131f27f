// The anti-slop preference: kept on this computer and on the account's "profiles" row.
#include "CloudSyncService.h"

#include "AntiSlopRow.h"
#include "AntiSlopUpdate.h"
#include "BackendClient.h"
#include "Clock.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QCoreApplication>

namespace {

const QString accountProfilesTable = QStringLiteral("profiles");

std::optional<bool> pendingValue(const UserDefaults &defaults, const QString &key)
{
    const std::optional<QJsonValue> value = defaults.value(key);
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

} // namespace

QString CloudSyncService::pendingAntiSlopKey(const QUuid &userId)
{
    return QStringLiteral("pendingAntiSlop.") + UuidText::upper(userId);
}

QString CloudSyncService::preferenceSyncErrorMessage()
{
    return QCoreApplication::translate("CloudSync", "Your guardrail preference is saved on this computer, but "
                                                    "hasn\u2019t reached your AI tools yet. We\u2019ll retry when "
                                                    "connected.");
}

QCoro::Task<> CloudSyncService::reconcileAntiSlopPreference()
{
    const QPointer<CloudSyncService> self(this);
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        co_return;
    const QString pendingKey = pendingAntiSlopKey(*user);
    if (const std::optional<bool> pending = pendingValue(*m_defaults, pendingKey)) {
        m_defaults->setBool(antiSlopEnabledKey, *pending);
        resumePendingAntiSlopPush();
        co_return;
    }

    TableQuery read = m_client->from(accountProfilesTable);
    read.select(QStringLiteral("include_anti_slop")).eq(QStringLiteral("id"), UuidText::upper(*user)).limit(1);
    const BackendResult result = co_await read.execute();
    if (!self || !result || !isSignedInAs(*user))
        co_return;
    if (m_defaults->contains(pendingKey))
        co_return; // the switch changed while the read was out; that value wins
    std::optional<bool> accountValue;
    if (!result->rows.isEmpty()) {
        const std::optional<AntiSlopRow> row = AntiSlopRow::decode(result->rows.first());
        if (!row)
            co_return; // an unreadable answer counts as a failed read
        accountValue = row->includeAntiSlop;
    }
    applyRemoteAntiSlop(accountValue);
}

void CloudSyncService::applyRemoteAntiSlop(std::optional<bool> accountValue)
{
    const bool reconciled = m_defaults->boolValue(antiSlopReconciledKey, false);
    const bool local = m_defaults->boolValue(antiSlopEnabledKey, false);
    if (!accountValue)
        pushAntiSlopPreference(local);
    else if (!*accountValue && local && !reconciled)
        pushAntiSlopPreference(true); // an on-setting from before the first reconciliation wins once
    else if (*accountValue != local)
        m_defaults->setBool(antiSlopEnabledKey, *accountValue);
    m_defaults->setBool(antiSlopReconciledKey, true);
}

void CloudSyncService::pushAntiSlopPreference(bool value)
{
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        return;
    m_defaults->setBool(pendingAntiSlopKey(*user), value);
    setPreferenceSyncError(std::nullopt);
    m_antiSlopPushTask.cancel();
    const QPointer<CloudSyncService> self(this);
    Clock *clock = m_clock;
    const QUuid userId = *user;
    m_antiSlopPushTask = TaskHandle::start([self, clock, userId, value](CancelToken token) {
        return pushAntiSlop(self, clock, userId, value, token);
    });
}

QCoro::Task<> CloudSyncService::pushAntiSlop(QPointer<CloudSyncService> self, Clock *clock, QUuid userId, bool value,
                                             CancelToken token)
{
    co_await clock->sleep(antiSlopPushDelay, token, ClockKind::BootTime);
    if (token.isCancelled() || !self || !self->isSignedInAs(userId))
        co_return;
    TableQuery write = self->m_client->from(accountProfilesTable);
    write.update(AntiSlopUpdate{value}.encode())
        .eq(QStringLiteral("id"), UuidText::upper(userId))
        .select(QStringLiteral("id"))
        .single();
    const BackendResult result = co_await write.execute();
    if (token.isCancelled() || !self || !self->isSignedInAs(userId))
        co_return;
    if (result) {
        self->m_defaults->remove(pendingAntiSlopKey(userId));
        self->setPreferenceSyncError(std::nullopt);
    } else {
        self->setPreferenceSyncError(preferenceSyncErrorMessage());
    }
}

void CloudSyncService::resumePendingAntiSlopPush()
{
    const std::optional<QUuid> user = currentUserId();
    if (!user)
        return;
    if (const std::optional<bool> pending = pendingValue(*m_defaults, pendingAntiSlopKey(*user)))
        pushAntiSlopPreference(*pending);
}
