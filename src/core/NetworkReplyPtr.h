#pragma once

#include "CancelToken.h"

#include <QNetworkReply>

#include <coroutine>
#include <memory>

// Owns a network reply for the span of a request; the reply is deleted later, from the event
// loop, since it may still be delivering its signals when its owner lets go.
struct NetworkReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

using NetworkReplyPtr = std::unique_ptr<QNetworkReply, NetworkReplyDeleter>;

// Awaits the end of a reply, or the caller's cancellation (false). A reply given up is not
// aborted: Qt's network thread may already be handing it an error answer, and aborting it then
// makes Qt report a second error. Deleting the reply (its NetworkReplyPtr does) ends the transfer and
// drops whatever is still on its way.
struct ReplyEnd
{
    QNetworkReply *reply;
    CancelState *cancel;
    QMetaObject::Connection finishedConnection;
    QMetaObject::Connection cancelConnection;
    bool cancelled = false;

    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        finishedConnection = QObject::connect(reply, &QNetworkReply::finished, reply, [this, awaiting] {
            disconnectBoth();
            awaiting.resume();
        });
        if (cancel) {
            cancelConnection = QObject::connect(cancel, &CancelState::cancelRequested, reply, [this, awaiting] {
                cancelled = true;
                disconnectBoth();
                awaiting.resume();
            });
        }
    }
    bool await_resume() const noexcept { return !cancelled; }
    ~ReplyEnd() { disconnectBoth(); }

    void disconnectBoth()
    {
        QObject::disconnect(finishedConnection);
        QObject::disconnect(cancelConnection);
    }
};
