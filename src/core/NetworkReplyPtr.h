#pragma once

#include <QNetworkReply>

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
