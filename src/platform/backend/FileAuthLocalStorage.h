#pragma once

#include "SessionStorage.h"

class UserDefaults;

// The session storage of the backend client: one file per key in "<support folder>/Auth",
// readable only by the user (folder 0700, files 0600).
//
// File names are the keys percent-encoded (every character but letters, digits and "-._~"),
// and a name of only dots is encoded too, so no key can name a file outside the folder.
// Writes go to a private temporary file (0600 from its creation) that then replaces the
// old one, so a reader never sees half a session.
class FileAuthLocalStorage final : public SessionStorage
{
public:
    static constexpr auto migrationFlagKey = "FileAuthLocalStorage.didMigrateFromKeychain.v1";

    // The folder under AppInfo::supportDirectory(); created (or reset) to 0700.
    FileAuthLocalStorage();
    explicit FileAuthLocalStorage(QString directory);

    QString directory() const { return m_directory; }
    QString filePath(const QString &key) const;
    static QString fileName(const QString &key);

    std::expected<void, SessionStorageError> store(const QString &key, const QByteArray &value) override;
    std::expected<std::optional<QByteArray>, SessionStorageError> retrieve(const QString &key) override;
    std::expected<void, SessionStorageError> remove(const QString &key) override;

    // The one-time move of the session out of the keychain storage of earlier versions. That
    // storage never existed on this platform, so the migration only creates the folder and
    // sets its flag; it runs once per user-defaults store.
    static void migrateFromKeychainIfNeeded(UserDefaults *defaults = nullptr);

    static QString defaultDirectory();

private:
    QString m_directory;
};
