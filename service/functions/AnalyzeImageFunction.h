#pragma once

#include "FunctionFailure.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QJsonObject>

#include <expected>

// "analyze-image": {"base64_image": PNG or JPEG bytes in Base64} → {"content": the design
// tokens as JSON text, "source": "local"}. The picture is decoded and measured on a worker
// thread, within a limit of bytes and of pixels that is checked before any pixel is decoded.
class AnalyzeImageFunction
{
public:
    struct Limits
    {
        qint64 maxBytes = 25 * 1024 * 1024;
        qint64 maxPixels = 40'000'000;
    };

    // The picture's bytes from the request body.
    static std::expected<QByteArray, FunctionFailure> imageBytes(const QByteArray &body, const Limits &limits);
    // Decodes within the limits. Safe on any thread.
    static std::expected<QImage, FunctionFailure> decode(const QByteArray &bytes, const Limits &limits);
    // The reply of the local analysis of `bytes`, made on a worker thread.
    static QCoro::Task<std::expected<QJsonObject, FunctionFailure>> analyzeLocally(QByteArray bytes, Limits limits);
    // The answer around the tokens.
    static QJsonObject reply(const QJsonObject &tokens);
};
