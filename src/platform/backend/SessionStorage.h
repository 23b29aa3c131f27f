#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

struct SessionStorageError
{
    QString message; // names the file operation that failed; never the stored value
};

// Where the backend client keeps its session and the browser sign-in's code verifier: a
// key-value store of opaque bytes that the application supplies.
class SessionStorage
{
public:
    virtual ~SessionStorage() = default;

    virtual std::expected<void, SessionStorageError> store(const QString &key, const QByteArray &value) = 0;
    // The bytes stored under `key`, or nullopt when there are none.
    virtual std::expected<std::optional<QByteArray>, SessionStorageError> retrieve(const QString &key) = 0;
    // Succeeds when nothing is stored under `key`.
    virtual std::expected<void, SessionStorageError> remove(const QString &key) = 0;
};
