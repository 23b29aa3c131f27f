#pragma once

#include "HttpLimits.h"

#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

// How a local service is set up. The defaults are those of the vorla-service program.
struct ServiceOptions
{
    // The folder of the database, the signing secret and (later) the stored objects.
    QString dataDir;
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0; // 0: a free port
    HttpLimits http;

    // The service's clock; tests hand in a manual one.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // PBKDF2-SHA256 rounds for new password hashes (stored with each hash).
    int passwordIterations = 210'000;
    std::chrono::seconds accessTokenLifetime{3600};
    // How long a browser sign-in may take, and how long its code stays valid.
    std::chrono::seconds signInFlowLifetime{600};
    std::chrono::seconds authCodeLifetime{300};
    // The most rows one table read answers with, as a hosted project's default.
    int maxRows = 1000;
    // Where a browser sign-in may send its code.
    QStringList redirectAllowList{QStringLiteral("vorla://auth-callback")};
    // Where the video tools (ffmpeg, gst-launch-1.0) are looked for; empty: the PATH.
    QStringList toolPath;
    // The largest picture "analyze-image" takes, in bytes and in pixels.
    qint64 maxImageBytes = 25 * 1024 * 1024;
    qint64 maxImagePixels = 40'000'000;
    // An OpenAI-compatible chat-completions server ("…/v1") the design analysis goes to, with
    // the local analysis as the fallback; none: all design work stays local. The key is a
    // secret: it only ever reaches that server's Authorization header.
    QUrl modelUrl;
    QString modelKey;
    QString modelName = QStringLiteral("gpt-4o");
};
