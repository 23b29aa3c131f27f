#pragma once

#include "SessionStorage.h"

#include <QHash>

// A session storage that lives in memory: for tests, and for callers that must not persist.
// `failWrites` makes store and remove fail, as a full or read-only disk would.
class MemorySessionStorage final : public SessionStorage
{
public:
    std::expected<void, SessionStorageError> store(const QString &key, const QByteArray &value) override
    {
        if (failWrites)
            return std::unexpected(SessionStorageError{QStringLiteral("write failed")});
        values.insert(key, value);
        return {};
    }
    std::expected<std::optional<QByteArray>, SessionStorageError> retrieve(const QString &key) override
    {
        if (!values.contains(key))
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(values.value(key));
    }
    std::expected<void, SessionStorageError> remove(const QString &key) override
    {
        if (failWrites)
            return std::unexpected(SessionStorageError{QStringLiteral("remove failed")});
        values.remove(key);
        return {};
    }

    QHash<QString, QByteArray> values;
    bool failWrites = false;
};
