#pragma once

#include "Analytics.h"
#include "MCPInstaller.h"
#include "ManualClock.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// A clock, an analytics recorder, a clipboard and link openers that record, and an installer
// environment in a temporary home with no AI tools. Header-only.
namespace ConnectFixtures {

struct Outside
{
    ManualClock clock;
    QTemporaryDir root;
    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    RecordingPasteboard pasteboard;
    RecordingUrlOpener links;
    std::shared_ptr<QList<QUrl>> appLinks = std::make_shared<QList<QUrl>>();
    MCPInstaller::Environment installer;

    Outside()
    {
        Analytics::setClient(analytics);
        installer.homeFolder = root.filePath("home");
        installer.searchPath = {root.filePath("bin")};
        installer.clock = &clock;
        QDir().mkpath(installer.homeFolder);
        QDir().mkpath(root.filePath("bin"));
    }
    ~Outside() { Analytics::setClient(nullptr); }

    std::function<void(const QUrl &)> openAppLink()
    {
        return [appLinks = appLinks](const QUrl &url) { appLinks->append(url); };
    }

    // A `claude` on PATH that runs `body`.
    void addClaude(const QByteArray &body)
    {
        QFile file(root.filePath("bin/claude"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ncat > /dev/null\n" + body + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Each captured event as "name key=value key=value" (common properties left out).
    QStringList events() const
    {
        QStringList lines;
        for (const RecordingAnalyticsClient::Capture &capture : analytics->captures()) {
            QStringList parts{capture.event};
            for (const char *key : {"source", "step", "client", "action", "tool", "prompt"}) {
                if (capture.properties.contains(key))
                    parts << QString::fromLatin1(key) + '=' + capture.properties.value(key).toString();
            }
            lines << parts.join(' ');
        }
        return lines;
    }
};

} // namespace ConnectFixtures
