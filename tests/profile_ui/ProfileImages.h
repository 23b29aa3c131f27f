#pragma once

#include "BackendTestClient.h"
#include "FakeBackend.h"
#include "PngBytes.h"
#include "StorageImageLoader.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace ProfileImages {

// A portrait picture whose top band shows which part of it a tile keeps.
inline QByteArray picture(const QString &path)
{
    const QColor base = QColor::fromHsv(int(qHash(path) % 360), 90, 170);
    QImage image(300, 420, QImage::Format_RGB32);
    image.fill(base.darker(170));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 300, 90), base);
    painter.fillRect(QRect(24, 120, 252, 18), base.lighter(130));
    painter.fillRect(QRect(24, 150, 180, 12), base.lighter(115));
    painter.end();
    return TestImages::png(image);
}

// Screenshots and posters from a local server: the backend and the web host of the process
// point at it, and the shared image loader reads through it.
struct ImageServer
{
    ImageServer()
    {
        fake.setHandler([](const RecordedRequest &request) -> std::optional<ScriptedResponse> {
            ScriptedResponse png = ScriptedResponse::empty(200);
            png.body = picture(request.path);
            return png.withHeader("Content-Type", "image/png");
        });
        qputenv("VORLA_BACKEND_URL", fake.url().toEncoded());
        qputenv("VORLA_WEB_HOST", fake.url().toEncoded());
        backend = std::make_unique<BackendTestClient>(fake);
        StorageImageLoader::Environment environment;
        environment.backend = [this] { return backend->client.get(); };
        environment.currentUserId = [] { return QString(); };
        StorageImageLoader::shared().setEnvironment(environment);
    }
    ~ImageServer() { StorageImageLoader::shared().setEnvironment({}); }

    FakeBackend fake;
    std::unique_ptr<BackendTestClient> backend;
};

} // namespace ProfileImages
