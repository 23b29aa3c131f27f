#pragma once

#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>
#include <QUuid>

class BackendClient;

// The poster and clip of a video design come from the web API's media route
// ("<web host>/api/motion/<id>/media?kind=…"), like every call of the web API with the signed-in
// person's access token, so that its owner also gets a video that is not public.
namespace MotionMedia {

// The media route of the video `id` on `webHost`; empty for a host that is not a web address.
QUrl url(const QUrl &webHost, QUuid id, const char *kind);
// Whether `url` is a media route on `webHost` (same scheme, host and port).
bool isMediaURL(const QUrl &url, const QUrl &webHost);
// `request` with the signed-in person's access token as its bearer; unchanged when nobody is
// signed in (or `client` is null).
QCoro::Task<QNetworkRequest> authorized(QNetworkRequest request, BackendClient *client);

} // namespace MotionMedia
