#pragma once

#include <QCoroTask>
#include <QObject>

// Whether the process's backend endpoints are settled. They are from the start, unless the
// app starts its own local service: then its first window shows before the service has said
// where it listens, the launch calls expect() first and markReady() once the endpoints point
// at the service (or the service failed), and whatever needs the backend before that waits
// for ready(). Nothing may read ServiceEndpoints::current() or make the backend client while
// the endpoints are expected: the first read fixes them for the process.
class BackendReadiness : public QObject
{
    Q_OBJECT

public:
    static BackendReadiness &shared();

    bool isReady() const { return m_ready; }
    void expect();
    void markReady();

    // Returns once the endpoints are settled: at once when they are.
    QCoro::Task<> ready();

Q_SIGNALS:
    void becameReady();

private:
    BackendReadiness() = default;

    bool m_ready = true;
};
