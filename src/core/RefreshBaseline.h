#pragma once

#include <QSet>
#include <QUuid>
#include <optional>

// Remembers, for one account, the ids seen at the last refresh so that a new refresh can tell
// whether it brought ids that were not there before. A fresh value is also the reset state.
template<typename Id = QUuid>
struct RefreshBaseline
{
    std::optional<QUuid> accountID;
    std::optional<QSet<Id>> knownIDs;

    // True when `ids` holds at least one id that the same account's previous result did not.
    // Always remembers `ids` (replacing the old set) for `account`.
    bool update(const QUuid &account, const QSet<Id> &ids)
    {
        bool hasNew = false;
        if (accountID == account && knownIDs) {
            for (const Id &id : ids) {
                if (!knownIDs->contains(id)) {
                    hasNew = true;
                    break;
                }
            }
        }
        accountID = account;
        knownIDs = ids;
        return hasNew;
    }
};
