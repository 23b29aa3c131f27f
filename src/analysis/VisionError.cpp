#include "VisionError.h"

VisionError VisionError::apiError(int statusCode, const QString &message)
{
    QString text = message;
    if (text.size() > maxMessageLength)
        text = text.left(maxMessageLength) + QStringLiteral("…");
    return {Kind::apiError, statusCode, text};
}

VisionError VisionError::analysisFormat(const QString &detail)
{
    return {Kind::analysisFormat, 0, detail};
}

QString message(const VisionError &error)
{
    switch (error.kind) {
    case VisionError::Kind::apiError:
        return QStringLiteral("API error (") + QString::number(error.statusCode) + QStringLiteral("): ")
               + error.detail;
    case VisionError::Kind::analysisFormat:
        return QStringLiteral("Analysis returned an unreadable result. ") + error.detail
               + QStringLiteral(". Save without analysis or try again.");
    case VisionError::Kind::missingAPIKey:
        return QStringLiteral("OpenAI API key not set.");
    case VisionError::Kind::invalidResponse:
        return QStringLiteral("Analysis returned an unreadable result. Your image hasn’t been saved. "
                              "Try analyzing again.");
    case VisionError::Kind::imageEncodingFailed:
        return QStringLiteral("Failed to encode screenshot.");
    }
    return {};
}
