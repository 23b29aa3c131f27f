#include "UploadPage.h"

#include "AlertPresenter.h"
#include "CaptureManagerBinding.h"
#include "DownsampledImage.h"
#include "ImageFileChooser.h"
#include "ImageFileLoader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

using ImageResult = std::expected<QImage, ImageDecodeError>;

// An image already in memory obeys the same pixel limit as one decoded here.
bool withinLimits(const QImage &image)
{
    return !image.isNull() && qint64(image.width()) * image.height() <= maxDecodedImagePixels;
}

} // namespace

QString UploadPage::dropVia() { return QStringLiteral("macos_drop"); }
QString UploadPage::pasteVia() { return QStringLiteral("macos_paste"); }
QString UploadPage::fileVia() { return QStringLiteral("macos_file"); }
QString UploadPage::captureSurface() { return QStringLiteral("upload_page"); }

QString UploadPage::alertTitle() { return QStringLiteral("Couldn’t open image"); }

QString UploadPage::chosenFileMessage()
{
    return QStringLiteral("This file couldn’t be read as an image. Try a PNG or JPEG.");
}

QString UploadPage::clipboardMessage()
{
    return QStringLiteral("The clipboard doesn’t have an image. Copy a screenshot and try again.");
}

QString UploadPage::droppedImageMessage()
{
    return QStringLiteral("This image couldn’t be opened. Try a PNG or JPEG.");
}

QString UploadPage::droppedFileMessage()
{
    return QStringLiteral("This file couldn’t be read as an image. Try browsing to a PNG or JPEG.");
}

QStringList UploadPage::preferredImageFormats()
{
    return {QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/tiff"),
            QStringLiteral("image/heic"), QStringLiteral("image/webp")};
}

QString UploadPage::imageFormatOf(const QMimeData *data)
{
    if (!data)
        return {};
    const QStringList formats = data->formats();
    for (const QString &format : preferredImageFormats()) {
        if (formats.contains(format))
            return format;
    }
    for (const QString &format : formats) {
        if (format.startsWith(QLatin1String("image/")))
            return format;
    }
    return {};
}

bool UploadPage::acceptsDrag(const QMimeData *data)
{
    return data && (!imageFormatOf(data).isEmpty() || data->hasFormat(QStringLiteral("application/x-qt-image"))
                    || data->hasUrls());
}

UploadPage::UploadPage(QObject *parent)
    : QObject(parent)
    , m_alerts(new AlertPresenter(this))
{
}

UploadPage::~UploadPage() = default;

void UploadPage::setCaptureManager(CaptureManager *manager)
{
    const bool wasActive = isCaptureFlowActive();
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (m_manager) {
        connect(m_manager, &CaptureManager::stateChanged, this, &UploadPage::isCaptureFlowActiveChanged);
    }
    Q_EMIT captureManagerChanged();
    if (wasActive != isCaptureFlowActive())
        Q_EMIT isCaptureFlowActiveChanged();
}

bool UploadPage::isCaptureFlowActive() const
{
    if (!m_manager)
        return false;
    const CaptureManager::CaptureState state = m_manager->state();
    return state != CaptureManager::CaptureState::idle && state != CaptureManager::CaptureState::selecting;
}

void UploadPage::setIsDragTargeted(bool targeted)
{
    if (m_isDragTargeted == targeted)
        return;
    m_isDragTargeted = targeted;
    Q_EMIT isDragTargetedChanged();
}

// MARK: Gestures

UploadPage::Carried UploadPage::carried(const QMimeData *data)
{
    Carried item;
    if (!data)
        return item;
    const QString format = imageFormatOf(data);
    if (!format.isEmpty())
        item.imageData = data->data(format);
    // An image handed over within this process is already decoded; anything else is decoded
    // from its bytes off the GUI thread.
    if (item.imageData.isEmpty() && data->hasFormat(QStringLiteral("application/x-qt-image")))
        item.image = qvariant_cast<QImage>(data->imageData());
    if (data->hasUrls() && !data->urls().isEmpty())
        item.firstURL = data->urls().constFirst();
    return item;
}

bool UploadPage::handleDrop(const QMimeData *data)
{
    setIsDragTargeted(false);
    Carried item = carried(data);
    if (item.imageData.isEmpty() && item.image.isNull() && !item.firstURL)
        return false;
    loadDropped(QPointer<UploadPage>(this), std::move(item)); // the outcome is an upload flow or the alert
    return true;
}

QCoro::Task<> UploadPage::loadDropped(QPointer<UploadPage> self, Carried item)
{
    // Image data first; the first address only when the drop carries none.
    if (!item.imageData.isEmpty() || !item.image.isNull()) {
        ImageResult image = withinLimits(item.image) ? ImageResult(item.image)
                                                     : ImageResult(std::unexpected(ImageDecodeError::NotAnImage));
        if (!item.imageData.isEmpty()) {
            QCoro::Task<ImageResult> decoding = makeDownsampledImageAsync(item.imageData, std::nullopt);
            image = co_await std::move(decoding);
        }
        if (!self)
            co_return;
        if (image)
            self->handOver(*image, dropVia());
        else
            self->fail(droppedImageMessage());
        co_return;
    }
    // Only files on this computer are read; an address elsewhere is never fetched.
    QCoro::Task<ImageResult> loading = ImageFileLoader::loadAsync(*item.firstURL);
    const ImageResult image = co_await std::move(loading);
    if (!self)
        co_return;
    if (image)
        self->handOver(*image, dropVia());
    else
        self->fail(droppedFileMessage());
}

void UploadPage::handlePaste()
{
    pasteFrom(QGuiApplication::clipboard()->mimeData());
}

void UploadPage::pasteFrom(const QMimeData *data)
{
    loadPasted(QPointer<UploadPage>(this), carried(data)); // the outcome is an upload flow or the alert
}

QCoro::Task<> UploadPage::loadPasted(QPointer<UploadPage> self, Carried item)
{
    if (withinLimits(item.image)) {
        self->handOver(item.image, pasteVia());
        co_return;
    }
    if (!item.imageData.isEmpty()) {
        QCoro::Task<ImageResult> decoding = makeDownsampledImageAsync(item.imageData, std::nullopt);
        const ImageResult image = co_await std::move(decoding);
        if (!self)
            co_return;
        if (image) {
            self->handOver(*image, pasteVia());
            co_return;
        }
    }
    // Then the first address, when it names a readable image file on this computer.
    if (item.firstURL) {
        QCoro::Task<ImageResult> loading = ImageFileLoader::loadAsync(*item.firstURL);
        const ImageResult image = co_await std::move(loading);
        if (!self)
            co_return;
        if (image) {
            self->handOver(*image, pasteVia());
            co_return;
        }
    }
    self->fail(clipboardMessage());
}

void UploadPage::chooseFile()
{
    if (!m_manager)
        return;
    loadChosen(QPointer<UploadPage>(this)); // the outcome is an upload flow or the alert
}

QCoro::Task<> UploadPage::loadChosen(QPointer<UploadPage> self)
{
    QCoro::Task<std::optional<QUrl>> choosing = self->m_manager->imageChooser()->choose();
    const std::optional<QUrl> file = co_await std::move(choosing);
    if (!self || !file || file->isEmpty())
        co_return;
    QCoro::Task<ImageResult> loading = ImageFileLoader::loadAsync(*file);
    const ImageResult image = co_await std::move(loading);
    if (!self)
        co_return;
    if (image)
        self->handOver(*image, fileVia());
    else
        self->fail(chosenFileMessage());
}

void UploadPage::captureScreen()
{
    if (m_manager)
        m_manager->startCapture(captureSurface());
}

QString UploadPage::introductionSubtitle(int ratingCount) const
{
    if (ratingCount <= 0)
        return QStringLiteral("Start with a screenshot that catches your eye.\nVorla will help you explore what makes it work.");
    return QStringLiteral("Your reactions are saved. A personal reference\nhelps make Vorla more yours.");
}

// MARK: Outcomes

void UploadPage::handOver(const QImage &image, const QString &via)
{
    // An image that arrives while an upload is under way is dropped: it must not replace the
    // image (and the edits) of the flow in progress.
    if (!m_manager || !m_manager->isIdle())
        return;
    m_manager->startUploadFlow(image, via);
}

void UploadPage::fail(const QString &message)
{
    m_importError = message;
    Q_EMIT importErrorChanged();
    showAlert(QPointer<UploadPage>(this), ++m_failures, message); // closing the alert clears the error
}

QCoro::Task<> UploadPage::showAlert(QPointer<UploadPage> self, quint64 failure, QString message)
{
    QCoro::Task<> informing = self->m_alerts->inform(alertTitle(), message);
    co_await std::move(informing);
    // Closed: the error goes, unless a newer failure has set its own meanwhile.
    if (!self || self->m_failures != failure)
        co_return;
    self->m_importError.reset();
    Q_EMIT self->importErrorChanged();
}
