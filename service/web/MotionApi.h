#pragma once

#include "Caller.h"
#include "MotionProcessor.h"
#include "ResumableUploads.h"
#include "ServiceRequest.h"
#include "ServiceResponse.h"

#include <QJsonObject>
#include <QObject>

#include <optional>

class ObjectStore;
class ServiceDatabase;

// Video uploads through the web API. A session is opened with the clip's details and answers
// the object path in "motion-originals" and an upload token for the signed resumable upload;
// "complete" makes the service build the poster and the playable clip and analyse the poster's
// design, after which the video becomes a design of its owner with that analysis. Its status
// moves uploading → processing → ready | failed.
class MotionApi : public QObject
{
public:
    static constexpr auto bucket = "motion-originals";
    static constexpr qint64 maxBytes = qint64(1) << 30;

    MotionApi(ServiceDatabase &db, ObjectStore &objects, QString mediaRoot, QStringList toolPath = {},
              QObject *parent = nullptr);

    // POST /api/motion
    ServiceResponse create(const ServiceRequest &request, const Caller &caller);
    // POST /api/motion/<id> {"action": "complete" | "analyze"}
    ServiceResponse act(const QString &id, const ServiceRequest &request, const Caller &caller);
    // GET /api/motion/<id>
    ServiceResponse state(const QString &id, const Caller &caller);
    // GET /api/motion/<id>/media?kind=poster|detail|preview: public designs for anyone, others
    // for their owner; a "Range" header (`range`) gets that part of the file, as players ask
    // for when they seek.
    ServiceResponse media(const QString &id, const QString &kind, const QByteArray &range, const std::optional<Caller> &caller);

    // The upload whose session issued `token` for exactly this object, with the session's
    // account and bytes; the resumable upload's signature check.
    std::optional<ResumableUploads::SignedUpload> signedUpload(const QString &token, const QString &bucketName,
                                                                const QString &name) const;
    MotionProcessor &processor() { return m_processor; }

private:
    struct Session;
    std::optional<Session> find(const QString &id) const;
    void analysePoster(const QString &id);
    void finishProcessing(const QString &id, const QString &error, const QJsonObject &tokens = {});
    bool setStatus(const QString &id, const QString &status, const QString &error = {}, const QString &code = {});
    QString mediaFolder(const QString &id) const;

    ServiceDatabase &m_db;
    ObjectStore &m_objects;
    QString m_mediaRoot;
    MotionProcessor m_processor;
};
