#include "MotionClipCopy.h"

#include "BackendClient.h"
#include "MotionMedia.h"
#include "NetworkReplyPtr.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QtConcurrent>

#include <memory>

namespace {

// A new file only this user can read, holding `bytes`; empty when it cannot be written.
QString writeClipCopy(const QByteArray &bytes)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("vorla-clip-XXXXXX")));
    if (!file.open())
        return {};
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace

namespace MotionClipCopy {

QCoro::Task<std::optional<QString>> fetch(QUrl url, QPointer<BackendClient> client, QPointer<QNetworkAccessManager> network)
{
    if (!client || !network || !client->auth()->currentUser())
        co_return std::nullopt;
    QCoro::Task<QNetworkRequest> signing = MotionMedia::authorized(QNetworkRequest(url), client);
    const QNetworkRequest request = co_await std::move(signing);
    if (!network || !request.hasRawHeader("Authorization"))
        co_return std::nullopt;
    const NetworkReplyPtr reply(network->get(request));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    QFuture<QString> writing = QtConcurrent::run(&writeClipCopy, reply->readAll());
    const QString path = co_await writing;
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

void remove(const QString &path)
{
    if (path.isEmpty())
        return;
    QThreadPool::globalInstance()->start([path] { QFile::remove(path); });
}

} // namespace MotionClipCopy
