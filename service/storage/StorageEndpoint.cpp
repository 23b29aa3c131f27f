#include "StorageEndpoint.h"

#include "ByteRange.h"
#include "ImageRenderer.h"
#include "ObjectStore.h"
#include "ResumableUploads.h"
#include "StorageBuckets.h"
#include "Timestamp.h"
#include "TokenVerifier.h"
#include "UuidValue.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

constexpr int maxRenderSide = 2500;

bool takePrefix(QByteArrayView &rest, QByteArrayView prefix)
{
    if (!rest.startsWith(prefix))
        return false;
    rest = rest.sliced(prefix.size());
    return true;
}

std::optional<int> sideFrom(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > maxRenderSide)
        return std::nullopt;
    return value;
}

} // namespace

StorageEndpoint::StorageEndpoint(ObjectStore &objects, ResumableUploads &uploads, const ImageRenderer &renderer,
                                 const TokenVerifier &verifier, QObject *parent)
    : ServiceEndpoint(parent)
    , m_objects(objects)
    , m_uploads(uploads)
    , m_renderer(renderer)
    , m_verifier(verifier)
{
}

std::expected<Caller, StorageError> StorageEndpoint::caller(const ServiceRequest &request) const
{
    const std::expected<Caller, ApiError> caller = m_verifier.tableCaller(request);
    if (!caller)
        return std::unexpected(StorageError::make(caller.error().status, QStringLiteral("Unauthorized"),
                                                  QStringLiteral("InvalidJWT"), caller.error().message));
    return *caller;
}

std::expected<StorageEndpoint::Target, StorageError> StorageEndpoint::target(QByteArrayView rest)
{
    const qsizetype slash = rest.indexOf('/');
    const QString bucketName = QString::fromUtf8(QByteArray::fromPercentEncoding(rest.first(slash < 0 ? rest.size() : slash).toByteArray()));
    const BucketSpec *bucket = StorageBuckets::find(bucketName);
    if (!bucket)
        return std::unexpected(StorageError::make(404, QStringLiteral("Bucket not found"), QStringLiteral("NoSuchBucket"),
                                                  QStringLiteral("Bucket not found")));
    if (slash < 0)
        return std::unexpected(StorageError::invalidKey());
    const std::optional<ObjectPath> path = ObjectPath::fromEncoded(rest.sliced(slash + 1));
    if (!path)
        return std::unexpected(StorageError::invalidKey());
    return Target{bucket, *path};
}

QCoro::Task<ServiceResponse> StorageEndpoint::handle(ServiceRequest request)
{
    QByteArrayView rest(request.rawPath);
    rest = rest.sliced(qstrlen(prefix));
    const QByteArray method = request.method;
    if (takePrefix(rest, "/upload/resumable"))
        co_return resumable(request, rest);
    if (takePrefix(rest, "/render/image/public/") && (method == "GET" || method == "HEAD")) {
        ServiceResponse rendered = co_await render(request, rest.toByteArray());
        co_return rendered;
    }
    if (takePrefix(rest, "/object/public/") && (method == "GET" || method == "HEAD"))
        co_return download(request, nullptr, rest);
    if (!takePrefix(rest, "/object/"))
        co_return StorageError::make(404, QStringLiteral("not_found"), QStringLiteral("NotFound"),
                                     QStringLiteral("Nothing is served at this path."))
            .toResponse();
    const std::expected<Caller, StorageError> who = caller(request);
    if (!who)
        co_return who.error().toResponse();
    if (method == "POST" || method == "PUT")
        co_return write(request, *who, rest);
    if (method == "DELETE")
        co_return remove(request, *who, rest);
    if (method == "GET" || method == "HEAD") {
        takePrefix(rest, "authenticated/");
        co_return download(request, &*who, rest);
    }
    co_return StorageError::make(405, QStringLiteral("Method Not Allowed"), QStringLiteral("MethodNotAllowed"),
                                 QStringLiteral("This method is not allowed here."))
        .toResponse();
}

ServiceResponse StorageEndpoint::write(const ServiceRequest &request, const Caller &caller, QByteArrayView rest)
{
    const std::expected<Target, StorageError> target = StorageEndpoint::target(rest);
    if (!target)
        return target.error().toResponse();
    if (!caller.isSignedIn() || target->path.owner() != caller.userId)
        return StorageError::unauthorized(QStringLiteral("new row violates row-level security policy")).toResponse();
    const QString contentType = QString::fromLatin1(request.header("content-type"));
    if (!target->bucket->contentTypes.contains(StorageBuckets::baseType(contentType)))
        return StorageError::unsupportedType(contentType.isEmpty() ? QStringLiteral("(none)") : contentType).toResponse();
    if (request.body.size() > target->bucket->sizeLimit)
        return StorageError::tooLarge().toResponse();
    // POST adds (or replaces with x-upsert); PUT replaces.
    const bool upsert = request.method == "PUT" || request.header("x-upsert").trimmed().toLower() == "true";
    const ObjectMetadata metadata{caller.userId, contentType.left(200),
                                  QString::fromLatin1(request.header("cache-control").left(200))};
    const std::expected<StoredObject, StorageError> stored = m_objects.put(*target->bucket, target->path, request.body, metadata, upsert);
    if (!stored)
        return stored.error().toResponse();
    return ServiceResponse::json(QJsonObject{{QStringLiteral("Key"), stored->bucket + QLatin1Char('/') + stored->name},
                                             {QStringLiteral("Id"), stored->id}});
}

ServiceResponse StorageEndpoint::remove(const ServiceRequest &request, const Caller &caller, QByteArrayView rest)
{
    const BucketSpec *bucket = StorageBuckets::find(QString::fromUtf8(QByteArray::fromPercentEncoding(rest.toByteArray())));
    if (!bucket)
        return StorageError::make(404, QStringLiteral("Bucket not found"), QStringLiteral("NoSuchBucket"),
                                  QStringLiteral("Bucket not found"))
            .toResponse();
    const QJsonValue prefixes = QJsonDocument::fromJson(request.body).object().value(QLatin1String("prefixes"));
    if (!prefixes.isArray())
        return StorageError::make(400, QStringLiteral("Invalid Input"), QStringLiteral("InvalidRequest"),
                                  QStringLiteral("The body must be {\"prefixes\": [paths]}."))
            .toResponse();
    QList<ObjectPath> paths;
    for (const QJsonValue &item : prefixes.toArray()) {
        const std::optional<ObjectPath> path = ObjectPath::fromName(item.toString());
        if (!path)
            return StorageError::invalidKey().toResponse();
        // Others' objects are left alone, as if they were not there. An object named as the
        // folder itself (no longer written) may still be removed by its owner.
        if (caller.isSignedIn() && UuidValue::normalize(path->folder()) == caller.userId)
            paths.append(*path);
    }
    QJsonArray removed;
    for (const StoredObject &object : m_objects.remove(*bucket, paths))
        removed.append(object.toJson());
    return ServiceResponse::json(removed);
}

ServiceResponse StorageEndpoint::download(const ServiceRequest &request, const Caller *caller, QByteArrayView rest)
{
    const std::expected<Target, StorageError> target = StorageEndpoint::target(rest);
    if (!target)
        return target.error().toResponse();
    // A private bucket is read only by the owner of the folder, and never publicly.
    if (!target->bucket->isPublic
        && (!caller || !caller->isSignedIn() || UuidValue::normalize(target->path.folder()) != caller->userId))
        return StorageError::notFound().toResponse();
    const std::optional<StoredObject> object = m_objects.find(target->bucket->name, target->path.name());
    if (!object)
        return StorageError::notFound().toResponse();
    return objectBytes(request, *object, m_objects.filePath(target->bucket->name, target->path));
}

ServiceResponse StorageEndpoint::objectBytes(const ServiceRequest &request, const StoredObject &object, const QString &file)
{
    const QByteArray rangeHeader = request.header("range");
    qint64 offset = 0, length = object.size;
    int status = 200;
    if (!rangeHeader.isEmpty()) {
        const auto range = ByteRange::parse(rangeHeader.trimmed(), object.size);
        if (!range)
            return ServiceResponse::empty(416).withHeader("Content-Range", "bytes */" + QByteArray::number(object.size));
        offset = range->first;
        length = range->second - range->first + 1;
        status = 206;
    }
    ServiceResponse response = ServiceResponse::filePart({file, offset, length}, object.contentType.toUtf8(), status);
    response.withHeader("ETag", object.etag.toUtf8())
        .withHeader("Last-Modified", Timestamp::toDateTime(object.updatedAt).toString(Qt::RFC2822Date).toUtf8())
        .withHeader("Accept-Ranges", "bytes")
        .withHeader("X-Content-Type-Options", "nosniff")
        .withHeader("Content-Security-Policy", "default-src 'none'; sandbox");
    if (!object.cacheControl.isEmpty())
        response.withHeader("Cache-Control", object.cacheControl.toUtf8());
    if (status == 206)
        response.withHeader("Content-Range", "bytes " + QByteArray::number(offset) + '-' + QByteArray::number(offset + length - 1)
                                                 + '/' + QByteArray::number(object.size));
    return response;
}

QCoro::Task<ServiceResponse> StorageEndpoint::render(ServiceRequest request, QByteArray rest)
{
    const std::expected<Target, StorageError> target = StorageEndpoint::target(rest);
    if (!target)
        co_return target.error().toResponse();
    if (!target->bucket->isPublic)
        co_return StorageError::notFound().toResponse();
    const std::optional<int> width = sideFrom(request.queryValue(QStringLiteral("width")));
    const std::optional<int> height = sideFrom(request.queryValue(QStringLiteral("height")));
    const std::optional<ImageRenderer::Resize> resize = ImageRenderer::resizeFrom(request.queryValue(QStringLiteral("resize")));
    const QString qualityText = request.queryValue(QStringLiteral("quality"));
    const int quality = qualityText.isEmpty() ? 80 : qualityText.toInt();
    if (!width || !height || !resize || quality < 20 || quality > 100)
        co_return StorageError::make(400, QStringLiteral("Invalid Input"), QStringLiteral("InvalidRequest"),
                                     QStringLiteral("width and height are 1 to 2500, resize is cover, contain or fill, "
                                                    "quality is 20 to 100."))
            .toResponse();
    const std::optional<StoredObject> object = m_objects.find(target->bucket->name, target->path.name());
    if (!object)
        co_return StorageError::notFound().toResponse();
    ImageRenderer::Request job{m_objects.filePath(target->bucket->name, target->path), object->etag,
                               object->bucket + QLatin1Char('/') + object->name, *width, *height, *resize, quality};
    const QPointer<StorageEndpoint> self(this);
    const std::optional<ImageRenderer::Rendered> rendered = co_await m_renderer.render(job);
    if (!self)
        co_return StorageError::internal(QStringLiteral("The service is stopping.")).toResponse();
    if (!rendered)
        co_return StorageError::make(415, QStringLiteral("invalid_mime_type"), QStringLiteral("InvalidImage"),
                                     QStringLiteral("The object is not an image that can be rendered."))
            .toResponse();
    const qint64 size = QFileInfo(rendered->file).size();
    ServiceResponse response = ServiceResponse::filePart({rendered->file, 0, size}, rendered->contentType);
    response.withHeader("Cache-Control", "max-age=3600").withHeader("X-Content-Type-Options", "nosniff");
    co_return response;
}

ServiceResponse StorageEndpoint::resumable(const ServiceRequest &request, QByteArrayView rest)
{
    // The signed form carries an upload token instead of an account.
    const bool signedForm = takePrefix(rest, "/sign");
    ResumableUploads::Credential credential;
    if (!m_verifier.hasValidApiKey(request))
        return StorageError::make(401, QStringLiteral("Unauthorized"), QStringLiteral("InvalidJWT"),
                                  QStringLiteral("Invalid API key"))
            .toResponse();
    if (signedForm) {
        credential.signature = QString::fromLatin1(request.header("x-signature"));
        if (credential.signature.isEmpty())
            return StorageError::unauthorized(QStringLiteral("An upload token is required.")).toResponse();
    } else {
        const std::expected<Caller, StorageError> who = caller(request);
        if (!who)
            return who.error().toResponse();
        credential.userId = who->userId;
    }
    const QString location = QString::fromLatin1(prefix) + (signedForm ? QStringLiteral("/upload/resumable/sign")
                                                                        : QStringLiteral("/upload/resumable"));
    if (request.method == "OPTIONS")
        return ResumableUploads::options();
    if (rest.isEmpty() || rest == "/") {
        if (request.method != "POST")
            return ServiceResponse::empty(405);
        return m_uploads.create(request, credential, location);
    }
    const QString id = QString::fromLatin1(rest.sliced(1).toByteArray());
    if (id.contains(QLatin1Char('/')) || id.size() > 64)
        return ServiceResponse::empty(404);
    if (request.method == "PATCH")
        return m_uploads.append(request, id, credential);
    if (request.method == "HEAD")
        return m_uploads.offset(id, credential);
    return ServiceResponse::empty(405);
}
