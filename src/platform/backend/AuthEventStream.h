#pragma once

#include "AuthStateChange.h"

#include <QCoroTask>
#include <QObject>

#include <deque>

// An ordered, buffered stream of authentication state changes for one consumer, which takes
// the next element only when it has finished with the last:
//
//   auto stream = client.auth()->authStateChanges();
//   while (true) {
//       const std::optional<AuthStateChange> change = co_await stream->next();
//       if (!change) break;           // closed
//       co_await handle(*change);
//   }
class AuthEventStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void push(AuthStateChange change);
    // Ends the stream: next() gives what is buffered, then nullopt.
    void close();
    bool isClosed() const { return m_closed; }
    qsizetype pending() const { return qsizetype(m_buffer.size()); }

    QCoro::Task<std::optional<AuthStateChange>> next();

Q_SIGNALS:
    void changed();

private:
    std::deque<AuthStateChange> m_buffer;
    bool m_closed = false;
};
