#pragma once

#include <QString>

// Why a request to an AI model about designs failed. Each kind has a fixed sentence
// (message()); an API error also carries the HTTP status and the server's text, cut short.
struct VisionError
{
    enum class Kind {
        apiError,            // an HTTP status outside 200–299 (0: the answer was not HTTP)
        analysisFormat,      // the analysis could not be read; `detail` says where
        missingAPIKey,       // no OpenAI key is stored
        invalidResponse,     // the answer did not hold the expected reply
        imageEncodingFailed, // the image could not be turned into PNG data
    };

    // The longest server text an API error keeps.
    static constexpr qsizetype maxMessageLength = 300;

    Kind kind = Kind::invalidResponse;
    int statusCode = 0; // apiError only
    QString detail;     // apiError: the server's text; analysisFormat: where reading failed

    // `message` is cut to maxMessageLength characters.
    static VisionError apiError(int statusCode, const QString &message);
    static VisionError analysisFormat(const QString &detail);
    static VisionError missingAPIKey() { return {Kind::missingAPIKey}; }
    static VisionError invalidResponse() { return {Kind::invalidResponse}; }
    static VisionError imageEncodingFailed() { return {Kind::imageEncodingFailed}; }

    friend bool operator==(const VisionError &, const VisionError &) = default;
};

// "API error (500): <text>", "Failed to encode screenshot.", …
QString message(const VisionError &error);
