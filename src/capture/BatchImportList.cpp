#include "BatchImportList.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

namespace {

bool hasImageExtension(const QFileInfo &entry)
{
    return BatchImportList::imageExtensions().contains(entry.suffix().toLower());
}

// Whether `entry` (a link or not) ends inside `folder`, a canonical path.
bool staysInside(const QFileInfo &entry, const QString &folder)
{
    if (!entry.isSymLink())
        return true;
    const QString target = entry.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).absolutePath() == folder;
}

QList<QUrl> folderItems(const QString &path)
{
    const QDir folder(path);
    const QString canonical = folder.canonicalPath();
    QList<QUrl> items;
    // Regular files only: sub-folders, devices, pipes and sockets are left out.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (hasImageExtension(entry) && staysInside(entry, canonical))
            items.append(QUrl::fromLocalFile(entry.absoluteFilePath()));
    }
    return items;
}

} // namespace

namespace BatchImportList {

const QStringList &imageExtensions()
{
    static const QStringList extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                        QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("webp")};
    return extensions;
}

QList<QUrl> items(const QList<QUrl> &urls)
{
    QList<QUrl> items;
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
            items.append(folderItems(url.toLocalFile()));
        else
            items.append(url);
    }
    return items;
}

QCoro::Task<QList<QUrl>> itemsAsync(QList<QUrl> urls)
{
    QFuture<QList<QUrl>> future = QtConcurrent::run([urls] { return items(urls); });
    auto result = co_await future;
    co_return result;
}

} // namespace BatchImportList
