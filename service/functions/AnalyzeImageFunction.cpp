#include "AnalyzeImageFunction.h"

#include "ImageAnalysis.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QJsonDocument>
#include <QtConcurrent>

namespace {

const QList<QByteArray> readableFormats{"png", "jpeg", "jpg", "webp", "gif", "bmp"};

FunctionFailure failure(int status, const QString &message)
{
    return {status, message};
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

QString megapixels(qint64 pixels)
{
    return QString::number(pixels / 1'000'000);
}

} // namespace

std::expected<QByteArray, FunctionFailure> AnalyzeImageFunction::imageBytes(const QByteArray &body, const Limits &limits)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonValue image = document.object().value(QStringLiteral("base64_image"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !image.isString())
        return std::unexpected(failure(400, QStringLiteral("Send the picture as base64_image in a JSON object.")));
    const QString text = image.toString();
    // Base64 is four characters for three bytes: refuse an oversized picture before decoding it.
    if (text.size() / 4 * 3 > limits.maxBytes + 3)
        return std::unexpected(failure(413, QStringLiteral("The picture is larger than %1 MB.").arg(megabytes(limits.maxBytes))));
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::unexpected(failure(400, QStringLiteral("The picture is not valid Base64.")));
    if (decoded.decoded.size() > limits.maxBytes)
        return std::unexpected(failure(413, QStringLiteral("The picture is larger than %1 MB.").arg(megabytes(limits.maxBytes))));
    return decoded.decoded;
}

std::expected<QImage, FunctionFailure> AnalyzeImageFunction::decode(const QByteArray &bytes, const Limits &limits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !readableFormats.contains(reader.format()))
        return std::unexpected(failure(415, QStringLiteral("This is not a PNG, JPEG, WebP, GIF or BMP picture.")));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > limits.maxPixels)
        return std::unexpected(
            failure(413, QStringLiteral("The picture has more than %1 million pixels.").arg(megapixels(limits.maxPixels))));
    // Also bounds formats that tell their size only while decoding.
    reader.setAllocationLimit(int(std::min<qint64>(limits.maxPixels * 4 / (1024 * 1024) + 1, 2047)));
    const QImage image = reader.read();
    if (image.isNull())
        return std::unexpected(failure(422, QStringLiteral("The picture could not be read: it is damaged or cut short.")));
    if (qint64(image.width()) * image.height() > limits.maxPixels)
        return std::unexpected(
            failure(413, QStringLiteral("The picture has more than %1 million pixels.").arg(megapixels(limits.maxPixels))));
    return image;
}

QCoro::Task<std::expected<QJsonObject, FunctionFailure>> AnalyzeImageFunction::analyzeLocally(QByteArray bytes, Limits limits)
{
    QFuture<std::expected<QJsonObject, FunctionFailure>> work
        = QtConcurrent::run([bytes, limits]() -> std::expected<QJsonObject, FunctionFailure> {
              const std::expected<QImage, FunctionFailure> image = decode(bytes, limits);
              if (!image)
                  return std::unexpected(image.error());
              const QJsonObject tokens = ImageAnalysis::analyze(*image);
              if (tokens.isEmpty())
                  return std::unexpected(failure(422, QStringLiteral("The picture has no pixels to analyse.")));
              return reply(tokens);
          });
    std::expected<QJsonObject, FunctionFailure> result = co_await work;
    co_return result;
}

QJsonObject AnalyzeImageFunction::reply(const QJsonObject &tokens)
{
    return {{QStringLiteral("content"), QString::fromUtf8(QJsonDocument(tokens).toJson(QJsonDocument::Compact))},
            {QStringLiteral("source"), QStringLiteral("local")}};
}
