#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <memory>
#include <optional>

// The user's choices, kept in an INI file readable only by its owner (0600).
//
// Every value is stored together with its type (as a one-element JSON array), so that reads
// after a restart give back exactly what was written: a stored false stays false, and a value
// of another type than the one asked for yields the caller's default.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The process-wide store at "<config dir>/<bundle id>/defaults.ini".
    static UserDefaults *standard();
    static QString standardFilePath();

    QString filePath() const;

    bool contains(const QString &key) const;
    std::optional<QJsonValue> value(const QString &key) const;

    bool boolValue(const QString &key, bool defaultValue = false) const;
    qint64 intValue(const QString &key, qint64 defaultValue = 0) const;
    double doubleValue(const QString &key, double defaultValue = 0) const;
    QString stringValue(const QString &key, const QString &defaultValue = {}) const;
    QStringList stringListValue(const QString &key, const QStringList &defaultValue = {}) const;
    std::optional<QDateTime> dateValue(const QString &key) const;

    void setValue(const QString &key, const QJsonValue &value);
    void setBool(const QString &key, bool value) { setValue(key, value); }
    void setInt(const QString &key, qint64 value) { setValue(key, value); }
    void setDouble(const QString &key, double value) { setValue(key, value); }
    void setString(const QString &key, const QString &value) { setValue(key, value); }
    void setStringList(const QString &key, const QStringList &value);
    void setDate(const QString &key, const QDateTime &value);
    void remove(const QString &key);

    // Writes pending changes to disk.
    void sync();

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    void restrictPermissions() const;

    std::unique_ptr<QSettings> m_settings;
};
