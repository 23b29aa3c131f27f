#include "ImageRenderer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QtConcurrent>

#include <QCoroFuture>

ImageRenderer::ImageRenderer(QString cacheFolder)
    : m_folder(std::move(cacheFolder))
{
    QDir().mkpath(m_folder);
}

std::optional<ImageRenderer::Resize> ImageRenderer::resizeFrom(QStringView text)
{
    if (text.isEmpty() || text == QLatin1String("cover"))
        return Resize::Cover;
    if (text == QLatin1String("contain"))
        return Resize::Contain;
    if (text == QLatin1String("fill"))
        return Resize::Fill;
    return std::nullopt;
}

QSize ImageRenderer::targetSize(QSize source, int width, int height, Resize resize)
{
    if (source.isEmpty())
        return {};
    if (width <= 0 && height <= 0)
        return source;
    if (width <= 0 || height <= 0) {
        // One side given: the other follows the picture's proportions.
        const double scale = width > 0 ? double(width) / source.width() : double(height) / source.height();
        const double bounded = std::min(scale, 1.0);
        return QSize(std::max(1, qRound(source.width() * bounded)), std::max(1, qRound(source.height() * bounded)));
    }
    QSize box(std::min(width, source.width()), std::min(height, source.height()));
    if (resize == Resize::Contain) {
        const QSize fitted = source.scaled(QSize(width, height), Qt::KeepAspectRatio);
        return fitted.width() > source.width() ? source : fitted;
    }
    if (resize == Resize::Fill)
        return box;
    // Cover: the box itself, cut from the picture scaled to fill it.
    const double scale = std::max(double(width) / source.width(), double(height) / source.height());
    return scale > 1.0 ? QSize(std::min(width, source.width()), std::min(height, source.height())) : QSize(width, height);
}

std::optional<ImageRenderer::Rendered> ImageRenderer::renderNow(const Request &request, const QString &target)
{
    QImageReader reader(request.source);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize size = targetSize(image.size(), request.width, request.height, request.resize);
    QImage scaled;
    if (request.resize == Resize::Cover && request.width > 0 && request.height > 0) {
        scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        scaled = scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                             size.height());
    } else {
        scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const bool keepsAlpha = scaled.hasAlphaChannel() || format == "png" || format == "gif";
    const QByteArray outFormat = keepsAlpha ? "png" : "jpeg";
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !scaled.save(&file, outFormat.constData(), keepsAlpha ? -1 : request.quality)
        || !file.commit())
        return std::nullopt;
    return Rendered{target, keepsAlpha ? QByteArray("image/png") : QByteArray("image/jpeg")};
}

QCoro::Task<std::optional<ImageRenderer::Rendered>> ImageRenderer::render(Request request) const
{
    const QByteArray key = (request.cacheKey + QLatin1Char('\n') + request.version + QLatin1Char('\n')
                            + QString::number(request.width) + QLatin1Char('x') + QString::number(request.height)
                            + QLatin1Char('\n') + QString::number(int(request.resize)) + QLatin1Char('\n')
                            + QString::number(request.quality))
                               .toUtf8();
    const QString base = m_folder + QLatin1Char('/') + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    for (const auto &[extension, type] : {std::pair{".png", "image/png"}, std::pair{".jpg", "image/jpeg"}}) {
        if (QFileInfo::exists(base + QLatin1String(extension)))
            co_return Rendered{base + QLatin1String(extension), QByteArray(type)};
    }
    // The picture is decoded and scaled on a worker thread; the request thread stays free.
    const QString png = base + QStringLiteral(".png");
    const QString jpeg = base + QStringLiteral(".jpg");
    QFuture<std::optional<Rendered>> future = QtConcurrent::run([request, png, jpeg]() -> std::optional<Rendered> {
        std::optional<Rendered> made = renderNow(request, jpeg);
        if (made && made->contentType == "image/png") {
            QFile::remove(png);
            QFile::rename(jpeg, png);
            made->file = png;
        }
        return made;
    });
    std::optional<Rendered> rendered = co_await future;
    co_return rendered;
}
