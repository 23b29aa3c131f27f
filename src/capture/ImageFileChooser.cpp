#include "ImageFileChooser.h"

#include "CaptureLog.h"
#include "CaptureQml.h"
#include "StandardFolder.h"

#include <QCoroSignal>
#include <QDir>
#include <QImageReader>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

// The types an upload may be, by their file extensions.
const QList<QPair<QByteArray, QStringList>> uploadTypes{
    {"png", {QStringLiteral("png")}},
    {"jpeg", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
    {"tiff", {QStringLiteral("tif"), QStringLiteral("tiff")}},
    {"heic", {QStringLiteral("heic")}},
    {"webp", {QStringLiteral("webp")}},
};

} // namespace

ImageFileChooser::ImageFileChooser(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

ImageFileChooser::~ImageFileChooser()
{
    delete m_window.data();
}

QQuickWindow *ImageFileChooser::window() const
{
    return m_window;
}

QStringList ImageFileChooser::nameFilters() const
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const auto &[format, extensions] : uploadTypes) {
        if (!readable.contains(format))
            continue;
        for (const QString &extension : extensions)
            patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    }
    return {QStringLiteral("Images (%1)").arg(patterns.join(u' '))};
}

QUrl ImageFileChooser::startFolder()
{
    return QUrl::fromLocalFile(StandardFolder::orHome(QStandardPaths::PicturesLocation));
}

QCoro::Task<std::optional<QUrl>> ImageFileChooser::choose()
{
    if (m_isChoosing)
        co_return std::nullopt;
    QQuickWindow *window = ensureWindow();
    if (!window)
        co_return std::nullopt;
    m_isChoosing = true;
    Q_EMIT isChoosingChanged();
    // Listen before the dialog opens; the awaited task is a local (see docs/hacking.md).
    QCoro::Task<QUrl> answer = qCoro(this, &ImageFileChooser::finished);
    QMetaObject::invokeMethod(window, "choose");
    const QUrl file = co_await std::move(answer);
    if (file.isEmpty())
        co_return std::nullopt;
    co_return file;
}

void ImageFileChooser::accept(const QUrl &file)
{
    finish(file);
}

void ImageFileChooser::reject()
{
    finish({});
}

void ImageFileChooser::finish(const QUrl &file)
{
    if (!m_isChoosing)
        return;
    m_isChoosing = false;
    Q_EMIT isChoosingChanged();
    Q_EMIT finished(file);
}

QQuickWindow *ImageFileChooser::ensureWindow()
{
    if (!m_window)
        m_window = CaptureQml::createWindow(m_engine, "CaptureImageChooser", {{"chooser", QVariant::fromValue(this)}});
    return m_window;
}
