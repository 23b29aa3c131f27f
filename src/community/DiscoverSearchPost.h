#pragma once

#include "CancelToken.h"
#include "LibraryFailure.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <expected>

class QNetworkAccessManager;

// The service's anonymous search ("/api/discover/search" on the web host), shared by the
// discover page and the people search: a JSON body posted without the session's token, read
// only from an answer with status 200.
namespace DiscoverSearchPost {

struct Reply
{
    QByteArray body;
};

QCoro::Task<std::expected<Reply, LibraryFailure>> send(QPointer<QNetworkAccessManager> network, QUrl webHost,
                                                       QJsonObject body, int timeoutMs, CancelToken cancel = {});

} // namespace DiscoverSearchPost
