#pragma once

#include "CancelToken.h"

#include <QObject>

#include <memory>

// The answer to one alert, awaited by the coroutine that asked: finished(index) once, with -1
// when the alert was withdrawn (its token cancelled) or dismissed without a choice.
class AlertReply : public QObject
{
    Q_OBJECT

public:
    explicit AlertReply(const CancelToken &token, QObject *parent = nullptr);

    bool isFinished() const { return m_finished; }
    void finish(int index);

Q_SIGNALS:
    void finished(int index);

private:
    bool m_finished = false;
};

// Deleted later: the asking coroutine resumes from inside the reply's own signal.
struct AlertReplyDeleter
{
    void operator()(AlertReply *reply) const { reply->deleteLater(); }
};
using AlertReplyPtr = std::unique_ptr<AlertReply, AlertReplyDeleter>;
