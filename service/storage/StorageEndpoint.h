#pragma once

#include "ObjectPath.h"
#include "ServiceEndpoint.h"
#include "StorageError.h"

#include <expected>

class ImageRenderer;
class ObjectStore;
class ResumableUploads;
class TokenVerifier;
struct BucketSpec;
struct Caller;
struct StoredObject;

// The storage API under /storage/v1 as the app's storage client speaks it: uploads (POST,
// PUT, x-upsert), downloads for a signed-in account and public ones, removal of a list of
// paths, the image render path and resumable uploads. Accounts write only inside the folder
// named after their id; a private bucket is read by the folder's owner alone.
class StorageEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/storage/v1";

    StorageEndpoint(ObjectStore &objects, ResumableUploads &uploads, const ImageRenderer &renderer,
                    const TokenVerifier &verifier, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;

private:
    struct Target
    {
        const BucketSpec *bucket = nullptr;
        ObjectPath path;
    };

    ServiceResponse write(const ServiceRequest &request, const Caller &caller, QByteArrayView rest);
    ServiceResponse remove(const ServiceRequest &request, const Caller &caller, QByteArrayView rest);
    ServiceResponse download(const ServiceRequest &request, const Caller *caller, QByteArrayView rest);
    QCoro::Task<ServiceResponse> render(ServiceRequest request, QByteArray rest);
    ServiceResponse resumable(const ServiceRequest &request, QByteArrayView rest);

    std::expected<Caller, StorageError> caller(const ServiceRequest &request) const;
    static std::expected<Target, StorageError> target(QByteArrayView rest);
    static ServiceResponse objectBytes(const ServiceRequest &request, const StoredObject &object, const QString &file);

    ObjectStore &m_objects;
    ResumableUploads &m_uploads;
    const ImageRenderer &m_renderer;
    const TokenVerifier &m_verifier;
};
