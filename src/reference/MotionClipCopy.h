#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class BackendClient;

// A clip that the web API's media route keeps for its owner, fetched with the signed-in
// person's access token (as a header: the token never goes in an address) into a private
// temporary file (readable by this user alone) that a player plays and seeks in. Whoever asks
// for the copy removes its file when done.
namespace MotionClipCopy {

// The copy's file; none when nobody is signed in, the route refuses the clip or it cannot be
// written. The body is written on a worker thread.
QCoro::Task<std::optional<QString>> fetch(QUrl url, QPointer<BackendClient> client, QPointer<QNetworkAccessManager> network);

// Removes a copy's file on a worker thread.
void remove(const QString &path);

} // namespace MotionClipCopy
