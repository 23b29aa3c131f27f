#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QSize>
#include <QString>

#include <optional>

// Scaled copies of stored images, made with Qt off the request thread and kept in a cache
// folder under a name derived from the object's version and the asked size, so that a
// changed object never serves an old copy.
class ImageRenderer
{
public:
    enum class Resize { Cover, Contain, Fill };

    struct Request
    {
        QString source;   // the object's file
        QString version;  // the object's etag
        QString cacheKey; // bucket and name
        int width = 0;    // 0: from the other side
        int height = 0;
        Resize resize = Resize::Cover;
        int quality = 80;
    };

    struct Rendered
    {
        QString file;
        QByteArray contentType;
    };

    explicit ImageRenderer(QString cacheFolder);

    // None when the source is not an image Qt can read.
    QCoro::Task<std::optional<Rendered>> render(Request request) const;

    static std::optional<Resize> resizeFrom(QStringView text);
    // The size an image of `source` size takes for this request (never enlarged).
    static QSize targetSize(QSize source, int width, int height, Resize resize);

private:
    static std::optional<Rendered> renderNow(const Request &request, const QString &target);

    QString m_folder;
};
