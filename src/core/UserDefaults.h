#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <optional>

// The user's choices, kept in an INI file readable only by its owner (0600).
//
// Every value is stored together with its type (as a one-element JSON array), so that reads
// after a restart give back exactly what was written: a stored false stays false, and a value
// of another type than the one asked for yields the caller's default.
//
// Values live in memory: the file is read once, when the store is made, and reads and writes
// never touch the disk on the caller's thread. Changes are written by a worker thread of the
// store's own, in order; the writes of one `writeDelay` (250 ms) window are combined into one
// file write, counted from the first change after the last write. `sync()` (on quit, and on
// destruction) writes what is pending and waits for it. A process killed between a change and
// its write loses the changes of at most the last 250 ms plus the time the write takes (a few
// milliseconds: the file is small, but it is synced to the disk).
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // Changed keys with their stored text; no text for a removed key.
    using Changes = QMap<QString, std::optional<QString>>;
    // Applies `changes` to the file at `filePath`; runs on the store's worker thread.
    using FileWriter = std::function<void(const QString &filePath, const Changes &changes)>;

    static constexpr int writeDelayMs = 250;

    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    UserDefaults(const QString &filePath, FileWriter writer, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The process-wide store at "<config dir>/<bundle id>/defaults.ini"; it writes what is
    // pending when the application quits.
    static UserDefaults *standard();
    static QString standardFilePath();

    // Writes `changes` into the INI file with QSettings (the file's format stays QSettings'),
    // synced to the disk, and keeps the file private.
    static void writeChanges(const QString &filePath, const Changes &changes);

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

    // Hands pending changes to the worker now, without waiting.
    void flush();
    // Writes pending changes and waits until the worker has written them to disk.
    void sync();

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    void load();
    void record(const QString &key, std::optional<QString> stored);

    QString m_filePath;
    FileWriter m_writer;
    QHash<QString, QString> m_values;
    Changes m_pending;
    QTimer m_writeTimer;
    QThreadPool m_worker;
};
