#pragma once

#include "UpdateItem.h"

#include <functional>

// Hands the update checker's two outcomes to closures: a valid update was found (with its
// display version), or a check found none. A closure not set yet makes the outcome do nothing.
// It holds nothing else; the closures hold their owner weakly.
class UpdaterDelegateBridge
{
public:
    std::function<void(const QString &)> onUpdateFound;
    std::function<void()> onUpdateNotFound;

    void didFindValidUpdate(const UpdateItem &item) const
    {
        if (onUpdateFound)
            onUpdateFound(item.displayVersion);
    }
    void didNotFindUpdate() const
    {
        if (onUpdateNotFound)
            onUpdateNotFound();
    }
};
