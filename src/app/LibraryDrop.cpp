#include "LibraryDrop.h"

#include "CaptureManager.h"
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
    if (!info.isFile() || info.size() > LibraryDrop::maxFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(LibraryDrop::maxFileBytes + 1);
    if (bytes.size() > LibraryDrop::maxFileBytes)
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
        const bool isImage = info.isFile() && info.size() <= LibraryDrop::maxFileBytes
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

LibraryDrop::LibraryDrop(LibraryViewModel *model)
    : QObject(model)
    , m_model(model)
    , m_handOver(captureHandOver())
{
    connect(model, &LibraryViewModel::chromeChanged, this, &LibraryDrop::textsChanged);
}

LibraryDrop::HandOver LibraryDrop::captureHandOver()
{
    HandOver handOver;
    handOver.startUploadFlow = [this](const QImage &image, const QString &source) {
        if (CaptureManager *capture = m_model->captureManager())
            capture->startUploadFlow(image, source);
    };
    handOver.startBatchImport = [this](const QList<QUrl> &urls) {
        if (CaptureManager *capture = m_model->captureManager())
            capture->startBatchImport(urls);
    };
    return handOver;
}

LibraryDrop::Decision LibraryDrop::decision(const QList<QUrl> &urls, bool hasImageData) const
{
    if (!m_model->captureIdle())
        return Decision::busy;
    if (localFiles(urls).isEmpty() && !hasImageData)
        return Decision::reject;
    return Decision::accept;
}

QString LibraryDrop::decisionName(const QList<QUrl> &urls, bool hasImageData) const
{
    switch (decision(urls, hasImageData)) {
    case Decision::busy:
        return QStringLiteral("busy");
    case Decision::reject:
        return QStringLiteral("reject");
    case Decision::accept:
        break;
    }
    return QStringLiteral("accept");
}

void LibraryDrop::setIsTargeted(bool targeted)
{
    if (targeted == m_isTargeted)
        return;
    m_isTargeted = targeted;
    Q_EMIT isTargetedChanged();
}

QString LibraryDrop::title() const
{
    return m_model->captureIdle() ? QStringLiteral("Drop to upload") : QStringLiteral("Finish your current upload first");
}

QString LibraryDrop::subtitle() const
{
    return m_model->captureIdle() ? QStringLiteral("Add one design, or several at once.")
                         : QStringLiteral("Then drop more designs here.");
}

void LibraryDrop::refuse(const QString &name)
{
    setMessage(QStringLiteral("%1 isn’t an image Vorla can open.").arg(name));
}

void LibraryDrop::clearMessage()
{
    setMessage(QString());
}

void LibraryDrop::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

bool LibraryDrop::handleDrop(const QList<QUrl> &urls, const QVariant &imageData)
{
    QByteArray data = imageData.toByteArray();
    if (imageData.canConvert<QImage>() && data.isEmpty() && !imageData.value<QImage>().isNull()) {
        uploadImage(imageData.value<QImage>());
        return true;
    }
    switch (decision(urls, !data.isEmpty())) {
    case Decision::busy:
        return false;
    case Decision::reject:
        // Remote addresses are never fetched.
        if (!urls.isEmpty())
            refuse(displayName(urls.first()));
        return false;
    case Decision::accept:
        break;
    }
    const QList<QUrl> files = localFiles(urls);
    if (files.size() >= 2)
        loadFiles(files);
    else
        loadImage(files.isEmpty() ? QUrl() : files.first(), files.isEmpty() ? data : QByteArray());
    return true;
}

QCoro::Task<> LibraryDrop::loadImage(QUrl url, QByteArray data)
{
    const QPointer<LibraryDrop> self(this);
    const QString path = url.isEmpty() ? QString() : url.toLocalFile();
    QFuture<DroppedImage> decoding = QtConcurrent::run([path, data] { return decodeDropped(path, data); });
    const DroppedImage dropped = co_await decoding;
    if (!self)
        co_return;
    if (!dropped.image) {
        refuse(url.isEmpty() ? QStringLiteral("The dropped image") : displayName(url));
        co_return;
    }
    // An upload that started meanwhile keeps going; this drop is dropped.
    if (m_model->captureIdle())
        uploadImage(*dropped.image);
}

QCoro::Task<> LibraryDrop::loadFiles(QList<QUrl> urls)
{
    const QPointer<LibraryDrop> self(this);
    QFuture<DroppedFiles> sorting = QtConcurrent::run([urls] { return sortDroppedFiles(urls); });
    const DroppedFiles files = co_await sorting;
    if (!self)
        co_return;
    if (!files.firstRefused.isEmpty())
        refuse(files.firstRefused);
    if (m_model->captureIdle())
        uploadFiles(files.accepted);
}

void LibraryDrop::uploadImage(const QImage &image)
{
    if (CaptureManager *capture = m_model->captureManager()) {
        capture->setPreselectedCategoryName(m_model->selectedCategoryFilter());
        capture->prepareNewUpload(m_model->selectedCollectionID(), m_model->selectedPortfolioProject());
    }
    if (m_handOver.startUploadFlow)
        m_handOver.startUploadFlow(image, source);
    m_model->select(SidebarItem::upload);
}

void LibraryDrop::uploadFiles(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    if (m_handOver.startBatchImport)
        m_handOver.startBatchImport(urls);
    m_model->select(SidebarItem::upload);
}
