#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <optional>

// One outstanding portal request: listens for the Response signal on the request's object
// path, from the portal only, and ends once, with that answer or with the time-out.
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    explicit PortalRequest(QDBusConnection connection, QObject *parent = nullptr);
    ~PortalRequest() override;

    // Listens on `path` (and no longer on the path listened to before).
    void listen(const QString &path);
    const QString &path() const { return m_path; }

    // Ends the request without an answer; nothing once it has ended.
    void expire();

    bool isFinished() const { return m_code.has_value() || m_expired; }
    bool hasExpired() const { return m_expired; }
    std::optional<uint> code() const { return m_code; }
    const QVariantMap &results() const { return m_results; }

Q_SIGNALS:
    // The request ended: answered or expired. Emitted once.
    void finished();

private Q_SLOTS:
    void onResponse(uint code, const QVariantMap &results);

private:
    void stopListening();

    QDBusConnection m_connection;
    QString m_path;
    std::optional<uint> m_code;
    QVariantMap m_results;
    bool m_expired = false;
};
