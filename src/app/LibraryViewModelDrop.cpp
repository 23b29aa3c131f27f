// Dropping designs on the main window: what a drop would do, reading the dropped files and
// image data off the GUI thread, and handing the images to the capture flow.

#include "LibraryViewModel.h"

#include "DownsampledImage.h"

#include <QFileInfo>
#include <QCoroFuture>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent>

namespace {

// A dropped item read on the thread pool: the image, or nothing when the item is not an image
// the app can open (a folder, a file too large to read, unreadable or not an image).
struct DroppedImage
{
    std::optional<QImage> image;
};

// A regular file of at most the drop limit, opened and read whole; none otherwise.
std::optional<QByteArray> readDroppedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > LibraryViewModel::maxDroppedFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(LibraryViewModel::maxDroppedFileBytes + 1);
    if (bytes.size() > LibraryViewModel::maxDroppedFileBytes)
        return std::nullopt;
    return bytes;
}

DroppedImage decodeDropped(const QString &path, const QByteArray &data)
{
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::optional<QByteArray>(data) : readDroppedFile(path);
    if (!bytes || bytes->isEmpty())
        return {};
    auto decoded = makeDownsampledImage(*bytes, std::nullopt);
    if (!decoded)
        return {};
    return {std::move(*decoded)};
}

// The files of a several-file drop that may go to the batch import: folders (the import
// takes the files inside), and regular files within the drop limit whose contents the image
// readers recognise. The first refused file's name is kept for the message.
struct DroppedFiles
{
    QList<QUrl> accepted;
    QString firstRefused;
};

DroppedFiles sortDroppedFiles(const QList<QUrl> &urls)
{
    DroppedFiles files;
    for (const QUrl &url : urls) {
        const QFileInfo info(url.toLocalFile());
        const bool isImage = info.isFile() && info.size() <= LibraryViewModel::maxDroppedFileBytes
                             && !QImageReader::imageFormat(info.filePath()).isEmpty();
        if (info.isDir() || isImage)
            files.accepted.append(url);
        else if (files.firstRefused.isEmpty())
            files.firstRefused = info.fileName();
    }
    return files;
}

QList<QUrl> localFiles(const QList<QUrl> &urls)
{
    QList<QUrl> local;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            local.append(url);
    }
    return local;
}

QString displayName(const QUrl &url)
{
    const QString name = url.fileName();
    return name.isEmpty() ? url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) : name;
}

} // namespace

LibraryViewModel::DropHandOver LibraryViewModel::captureHandOver()
{
    DropHandOver handOver;
    handOver.startUploadFlow = [this](const QImage &image, const QString &source) {
        if (m_captureManager)
            m_captureManager->startUploadFlow(image, source);
    };
    handOver.startBatchImport = [this](const QList<QUrl> &urls) {
        if (m_captureManager)
            m_captureManager->startBatchImport(urls);
    };
    return handOver;
}

bool LibraryViewModel::captureIdle() const
{
    return !m_captureManager || m_captureManager->state() == CaptureManager::CaptureState::idle;
}

LibraryViewModel::DropDecision LibraryViewModel::dropDecision(const QList<QUrl> &urls, bool hasImageData) const
{
    if (!captureIdle())
        return DropDecision::busy;
    if (localFiles(urls).isEmpty() && !hasImageData)
        return DropDecision::reject;
    return DropDecision::accept;
}

QString LibraryViewModel::dropDecisionName(const QList<QUrl> &urls, bool hasImageData) const
{
    switch (dropDecision(urls, hasImageData)) {
    case DropDecision::busy:
        return QStringLiteral("busy");
    case DropDecision::reject:
        return QStringLiteral("reject");
    case DropDecision::accept:
        break;
    }
    return QStringLiteral("accept");
}

QString LibraryViewModel::dropTitle() const
{
    return captureIdle() ? QStringLiteral("Drop to upload") : QStringLiteral("Finish your current upload first");
}

QString LibraryViewModel::dropSubtitle() const
{
    return captureIdle() ? QStringLiteral("Add one design, or several at once.")
                         : QStringLiteral("Then drop more designs here.");
}

void LibraryViewModel::refuseDrop(const QString &name)
{
    const QString message = QStringLiteral("%1 isn’t an image Vorla can open.").arg(name);
    assign(m_dropMessage, message, &LibraryViewModel::dropMessageChanged);
}

void LibraryViewModel::clearDropMessage()
{
    assign(m_dropMessage, QString(), &LibraryViewModel::dropMessageChanged);
}

bool LibraryViewModel::handleDrop(const QList<QUrl> &urls, const QVariant &imageData)
{
    QByteArray data = imageData.toByteArray();
    if (imageData.canConvert<QImage>() && data.isEmpty() && !imageData.value<QImage>().isNull()) {
        uploadDroppedImage(imageData.value<QImage>());
        return true;
    }
    switch (dropDecision(urls, !data.isEmpty())) {
    case DropDecision::busy:
        return false;
    case DropDecision::reject:
        // Remote addresses are never fetched.
        if (!urls.isEmpty())
            refuseDrop(displayName(urls.first()));
        return false;
    case DropDecision::accept:
        break;
    }
    const QList<QUrl> files = localFiles(urls);
    if (files.size() >= 2)
        loadDroppedFiles(files);
    else
        loadDroppedImage(files.isEmpty() ? QUrl() : files.first(), files.isEmpty() ? data : QByteArray());
    return true;
}

QCoro::Task<> LibraryViewModel::loadDroppedImage(QUrl url, QByteArray data)
{
    const QPointer<LibraryViewModel> self(this);
    const QString path = url.isEmpty() ? QString() : url.toLocalFile();
    QFuture<DroppedImage> decoding = QtConcurrent::run([path, data] { return decodeDropped(path, data); });
    const DroppedImage dropped = co_await decoding;
    if (!self)
        co_return;
    if (!dropped.image) {
        refuseDrop(url.isEmpty() ? QStringLiteral("The dropped image") : displayName(url));
        co_return;
    }
    // An upload that started meanwhile keeps going; this drop is dropped.
    if (captureIdle())
        uploadDroppedImage(*dropped.image);
}

QCoro::Task<> LibraryViewModel::loadDroppedFiles(QList<QUrl> urls)
{
    const QPointer<LibraryViewModel> self(this);
    QFuture<DroppedFiles> sorting = QtConcurrent::run([urls] { return sortDroppedFiles(urls); });
    const DroppedFiles files = co_await sorting;
    if (!self)
        co_return;
    if (!files.firstRefused.isEmpty())
        refuseDrop(files.firstRefused);
    if (captureIdle())
        uploadDroppedFiles(files.accepted);
}

void LibraryViewModel::uploadDroppedImage(const QImage &image)
{
    if (m_captureManager) {
        m_captureManager->setPreselectedCategoryName(m_selectedCategoryFilter);
        m_captureManager->prepareNewUpload(m_selectedCollectionID, selectedPortfolioProject());
    }
    if (m_dropHandOver.startUploadFlow)
        m_dropHandOver.startUploadFlow(image, dropSource);
    select(SidebarItem::upload);
}

void LibraryViewModel::uploadDroppedFiles(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    if (m_dropHandOver.startBatchImport)
        m_dropHandOver.startBatchImport(urls);
    select(SidebarItem::upload);
}
