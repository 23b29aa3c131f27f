#include "MotionApi.h"

#include "ByteRange.h"
#include "ImageAnalysis.h"
#include "JsonBody.h"
#include "ObjectStore.h"
#include "Secrets.h"
#include "ServiceDatabase.h"
#include "TextValue.h"
#include "UuidValue.h"
#include "WebProblem.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSqlQuery>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

struct MotionApi::Session
{
    QString id;
    QString userId;
    QString name;
    QString objectPath;
    QString status;
    QString analysisStatus;
    QString version;
    QString error;
    QString errorCode;
    QString platform;
    QString workType;
    bool isPublic = false;
    double cover = 0;
};

namespace {

ServiceResponse noSuchVideo()
{
    return webProblem(404, QStringLiteral("No such video."), QStringLiteral("not_found"));
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

enum class MotionFieldType { Text, Number, WholeNumber, Flag };

struct MotionSessionField
{
    const char *key;
    MotionFieldType type;
};

// The keys of a session's details that are read, and their JSON types.
constexpr MotionSessionField motionSessionFields[] = {
    {"name", MotionFieldType::Text},          {"source", MotionFieldType::Text},
    {"platform", MotionFieldType::Text},      {"work_type", MotionFieldType::Text},
    {"destination", MotionFieldType::Text},   {"mime", MotionFieldType::Text},
    {"bytes", MotionFieldType::WholeNumber},  {"duration", MotionFieldType::Number},
    {"cover", MotionFieldType::Number},       {"isPublic", MotionFieldType::Flag},
};

bool motionFieldHasType(const QJsonValue &value, MotionFieldType type)
{
    switch (type) {
    case MotionFieldType::Text: return value.isString();
    case MotionFieldType::Number: return value.isDouble();
    case MotionFieldType::WholeNumber: return value.isDouble() && value.toDouble() == std::trunc(value.toDouble());
    case MotionFieldType::Flag: return value.isBool();
    }
    return false;
}

QString motionFieldTypeName(MotionFieldType type)
{
    switch (type) {
    case MotionFieldType::Text: return QStringLiteral("text");
    case MotionFieldType::Number: return QStringLiteral("a number");
    case MotionFieldType::WholeNumber: return QStringLiteral("a whole number");
    case MotionFieldType::Flag: return QStringLiteral("true or false");
    }
    return {};
}

bool holdsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; })
           || !TextValue::flaw(text).isEmpty();
}

// The refusal of a detail of the wrong type, or of text with a control character; none when
// every detail given is of its type.
std::optional<ServiceResponse> wrongMotionField(const QJsonObject &body)
{
    for (const MotionSessionField &field : motionSessionFields) {
        const QJsonValue value = body.value(QLatin1String(field.key));
        const QString key = QString::fromLatin1(field.key);
        if (value.isUndefined())
            continue;
        if (!motionFieldHasType(value, field.type))
            return webProblem(400, QStringLiteral("The video’s “%1” must be %2.").arg(key, motionFieldTypeName(field.type)),
                              QStringLiteral("invalid_field"));
        if (field.type == MotionFieldType::Text && holdsControlCharacter(value.toString()))
            return webProblem(400, QStringLiteral("The video’s “%1” must not hold control characters.").arg(key),
                              QStringLiteral("invalid_field"));
    }
    return std::nullopt;
}

// The category a video's design is filed under: the kind of work, the app's codes in words.
QString motionCategoryFor(const QString &workType)
{
    if (workType == QLatin1String("shipped"))
        return QStringLiteral("Shipped product");
    if (workType == QLatin1String("concept"))
        return QStringLiteral("Concept");
    return workType.isEmpty() ? QStringLiteral("Motion") : workType;
}

QString motionCompactJson(const QJsonValue &value)
{
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// The tokens' colours, as the design's colour list.
QString motionColorHexes(const QJsonObject &tokens)
{
    QJsonArray hexes;
    for (const QJsonValue &color : tokens.value(QStringLiteral("colors")).toArray())
        hexes.append(color[QStringLiteral("hex")]);
    return motionCompactJson(hexes);
}

// What the poster shows, as a screenshot's analysis; empty when it cannot be read.
QJsonObject analysePosterFile(const QString &file)
{
    QImageReader reader(file);
    // The poster is the video's own size: bounded like any picture this service analyses.
    reader.setAllocationLimit(256);
    const QImage image = reader.read();
    return image.isNull() ? QJsonObject() : ImageAnalysis::analyze(image);
}

QString extensionFor(const QString &mime)
{
    if (mime == QLatin1String("video/mp4"))
        return QStringLiteral("mp4");
    if (mime == QLatin1String("video/webm"))
        return QStringLiteral("webm");
    return QStringLiteral("mov");
}

} // namespace

MotionApi::MotionApi(ServiceDatabase &db, ObjectStore &objects, QString mediaRoot, QStringList toolPath, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_objects(objects)
    , m_mediaRoot(std::move(mediaRoot))
    , m_processor(std::move(toolPath))
{
}

std::optional<MotionApi::Session> MotionApi::find(const QString &id) const
{
    const std::optional<QString> key = UuidValue::normalize(id);
    if (!key)
        return std::nullopt;
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT id, user_id, name, object_path, status, analysis_status, version, error,"
                                                  " error_code, platform, work_type, is_public, cover FROM motion_sessions WHERE id = ?"),
                                   {*key});
    if (!query.exec() || !query.next())
        return std::nullopt;
    Session session;
    session.id = query.value(0).toString();
    session.userId = query.value(1).toString();
    session.name = query.value(2).toString();
    session.objectPath = query.value(3).toString();
    session.status = query.value(4).toString();
    session.analysisStatus = query.value(5).toString();
    session.version = query.value(6).toString();
    session.error = query.value(7).toString();
    session.errorCode = query.value(8).toString();
    session.platform = query.value(9).toString();
    session.workType = query.value(10).toString();
    session.isPublic = query.value(11).toBool();
    session.cover = query.value(12).toDouble();
    return session;
}

QString MotionApi::mediaFolder(const QString &id) const
{
    return QDir(m_mediaRoot).filePath(id);
}

ServiceResponse MotionApi::create(const ServiceRequest &request, const Caller &caller)
{
    const QJsonDocument document = JsonBody::parse(request.body);
    if (!document.isObject())
        return webProblem(400, QStringLiteral("The video’s details need a JSON object."), QStringLiteral("invalid_body"));
    const QJsonObject body = document.object();
    if (std::optional<ServiceResponse> refused = wrongMotionField(body))
        return std::move(*refused);
    const QString name = body.value(QLatin1String("name")).toString().trimmed();
    const QString mime = body.value(QLatin1String("mime")).toString();
    const qint64 bytes = body.value(QLatin1String("bytes")).toInteger(0);
    if (name.isEmpty() || name.size() > 300)
        return webProblem(400, QStringLiteral("Give the video a name."), QStringLiteral("invalid_name"));
    if (!QStringList{QStringLiteral("video/quicktime"), QStringLiteral("video/mp4"), QStringLiteral("video/webm")}.contains(mime))
        return webProblem(415, QStringLiteral("Only QuickTime, MP4 and WebM videos can be uploaded."), QStringLiteral("invalid_mime_type"));
    if (bytes <= 0 || bytes > maxBytes)
        return webProblem(413, QStringLiteral("Videos need to be under 1 GB."), QStringLiteral("payload_too_large"));
    const QString id = UuidValue::create();
    const QString path = caller.userId + QLatin1Char('/') + id + QLatin1Char('.') + extensionFor(mime);
    const QString token = Secrets::randomToken();
    const bool isPublic = body.value(QLatin1String("isPublic")).toBool()
        && body.value(QLatin1String("destination")).toString() == QLatin1String("inspiration");
    const qint64 now = m_db.nowMicros();
    QSqlQuery insert = m_db.prepare(
        QStringLiteral("INSERT INTO motion_sessions (id, user_id, name, source, platform, work_type, destination, is_public,"
                       " duration, cover, bytes, mime, object_path, upload_token_hash, status, created_at, updated_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'uploading', ?, ?)"),
        {id, caller.userId, name, body.value(QLatin1String("source")).toString().left(100),
         body.value(QLatin1String("platform")).toString().left(100), body.value(QLatin1String("work_type")).toString().left(100),
         body.value(QLatin1String("destination")).toString().left(100), isPublic ? 1 : 0,
         body.value(QLatin1String("duration")).toDouble(), std::max(0.0, body.value(QLatin1String("cover")).toDouble()), bytes, mime,
         path, Secrets::sha256Hex(token), now, now});
    if (!insert.exec())
        return webProblem(500, QStringLiteral("Couldn’t start the upload. Try again."), QStringLiteral("database"));
    return ServiceResponse::json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("path"), path}, {QStringLiteral("token"), token}});
}

std::optional<ResumableUploads::SignedUpload> MotionApi::signedUpload(const QString &token, const QString &bucketName,
                                                                       const QString &name) const
{
    if (bucketName != QLatin1String(bucket) || token.isEmpty())
        return std::nullopt;
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT user_id, bytes FROM motion_sessions WHERE upload_token_hash = ?"
                                                  " AND object_path = ? AND status = 'uploading'"),
                                   {Secrets::sha256Hex(token), name});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return ResumableUploads::SignedUpload{query.value(0).toString(), query.value(1).toLongLong()};
}

bool MotionApi::setStatus(const QString &id, const QString &status, const QString &error, const QString &code)
{
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE motion_sessions SET status = ?, error = ?, error_code = ?, updated_at = ?"
                                                   " WHERE id = ?"),
                                    {status, error.isEmpty() ? QVariant() : QVariant(error), code.isEmpty() ? QVariant() : QVariant(code),
                                     m_db.nowMicros(), id});
    return update.exec();
}

ServiceResponse MotionApi::act(const QString &id, const ServiceRequest &request, const Caller &caller)
{
    const std::optional<Session> session = find(id);
    if (!session || session->userId != caller.userId)
        return noSuchVideo();
    const QString action = QJsonDocument::fromJson(request.body).object().value(QLatin1String("action")).toString();
    if (action == QLatin1String("analyze")) {
        // The poster's design was analysed while the video was processed.
        if (session->status != QLatin1String("ready"))
            return webProblem(409, QStringLiteral("The video is not processed yet."), QStringLiteral("not_ready"));
        QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE motion_sessions SET analysis_status = 'ready' WHERE id = ?"), {session->id});
        update.exec();
        return ServiceResponse::json(QJsonObject());
    }
    if (action != QLatin1String("complete"))
        return webProblem(400, QStringLiteral("Unknown action."), QStringLiteral("invalid_action"));
    if (session->status != QLatin1String("uploading"))
        return ServiceResponse::json(QJsonObject()); // completed before
    const std::optional<StoredObject> object = m_objects.find(QLatin1String(bucket), session->objectPath);
    const std::optional<ObjectPath> path = ObjectPath::fromName(session->objectPath);
    if (!object || !path)
        return webProblem(409, QStringLiteral("The video has not been uploaded yet."), QStringLiteral("upload_incomplete"));
    if (!m_processor.isAvailable()) {
        setStatus(session->id, QStringLiteral("failed"),
                  QStringLiteral("Video processing is unavailable on this computer: install ffmpeg or GStreamer (gst-launch-1.0)."),
                  QStringLiteral("processing_unavailable"));
        return ServiceResponse::json(QJsonObject());
    }
    setStatus(session->id, QStringLiteral("processing"));
    const QString sessionId = session->id;
    m_processor.process({m_objects.filePath(QLatin1String(bucket), *path), mediaFolder(sessionId), session->cover},
                        [this, sessionId](const QString &error) {
                            if (error.isEmpty())
                                analysePoster(sessionId);
                            else
                                finishProcessing(sessionId, error);
                        });
    return ServiceResponse::json(QJsonObject());
}

// The poster is decoded and analysed on a worker thread; the request thread only stores it.
void MotionApi::analysePoster(const QString &id)
{
    auto *watcher = new QFutureWatcher<QJsonObject>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        finishProcessing(id, {}, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&analysePosterFile, QDir(mediaFolder(id)).filePath(QStringLiteral("poster.jpg"))));
}

void MotionApi::finishProcessing(const QString &id, const QString &error, const QJsonObject &tokens)
{
    const std::optional<Session> session = find(id);
    if (!session)
        return; // removed meanwhile
    QImageReader poster(QDir(mediaFolder(id)).filePath(QStringLiteral("poster.jpg")));
    const QSize size = poster.size();
    if (!error.isEmpty() || !size.isValid()) {
        setStatus(id, QStringLiteral("failed"), error.isEmpty() ? QStringLiteral("The video could not be processed.") : error,
                  QStringLiteral("processing_failed"));
        return;
    }
    const QString version = QStringLiteral("v") + QString::number(m_db.nowMicros() / 1000);
    const qint64 now = m_db.nowMicros();
    if (!m_db.begin())
        return;
    QSqlQuery ready = m_db.prepare(QStringLiteral("UPDATE motion_sessions SET status = 'ready', version = ?, width = ?, height = ?,"
                                                  " error = NULL, error_code = NULL, updated_at = ? WHERE id = ?"),
                                   {version, size.width(), size.height(), now, id});
    const bool analysed = !tokens.isEmpty();
    QSqlQuery design = m_db.prepare(
        QStringLiteral("INSERT INTO samples (id, user_id, name, category_name, platform, is_public, screenshot_path, tokens_data,"
                       " style_tags, color_hexes, created_at, updated_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET screenshot_path = excluded.screenshot_path,"
                       " tokens_data = excluded.tokens_data, style_tags = excluded.style_tags, color_hexes = excluded.color_hexes,"
                       " updated_at = excluded.updated_at"),
        {id, session->userId, session->name, motionCategoryFor(session->workType),
         session->platform.isEmpty() ? QVariant() : QVariant(session->platform), session->isPublic ? 1 : 0,
         QStringLiteral("motion/") + id + QLatin1Char('/') + version + QStringLiteral(".jpg"),
         analysed ? QVariant(motionCompactJson(tokens)) : QVariant(),
         analysed ? QVariant(motionCompactJson(tokens.value(QStringLiteral("suggestedTags")))) : QVariant(),
         analysed ? QVariant(motionColorHexes(tokens)) : QVariant(), now, now});
    if (!ready.exec() || !design.exec() || !m_db.commit()) {
        m_db.rollback();
        setStatus(id, QStringLiteral("failed"), QStringLiteral("The video could not be saved."), QStringLiteral("database"));
    }
}

ServiceResponse MotionApi::state(const QString &id, const Caller &caller)
{
    const std::optional<Session> session = find(id);
    if (!session || session->userId != caller.userId)
        return noSuchVideo();
    return ServiceResponse::json(QJsonObject{{QStringLiteral("id"), session->id},
                                             {QStringLiteral("status"), session->status},
                                             {QStringLiteral("analysis_status"), textOrNull(session->analysisStatus)},
                                             {QStringLiteral("version"), textOrNull(session->version)},
                                             {QStringLiteral("error"), textOrNull(session->error)},
                                             {QStringLiteral("code"), textOrNull(session->errorCode)}});
}

ServiceResponse MotionApi::media(const QString &id, const QString &kind, const QByteArray &range,
                                 const std::optional<Caller> &caller)
{
    const std::optional<Session> session = find(id);
    if (!session || session->status != QLatin1String("ready"))
        return noSuchVideo();
    const bool own = caller && caller->isSignedIn() && caller->userId == session->userId;
    QSqlQuery visible = m_db.prepare(QStringLiteral("SELECT is_public FROM samples WHERE id = ?"), {session->id});
    const bool isPublic = visible.exec() && visible.next() && visible.value(0).toBool();
    if (!own && !isPublic)
        return noSuchVideo();
    QString file;
    QByteArray type;
    if (kind == QLatin1String("poster")) {
        file = QStringLiteral("poster.jpg");
        type = "image/jpeg";
    } else if (kind == QLatin1String("detail") || kind == QLatin1String("preview")) {
        file = QStringLiteral("detail.mp4");
        type = "video/mp4";
    } else {
        return webProblem(400, QStringLiteral("Ask for kind poster, detail or preview."), QStringLiteral("invalid_kind"));
    }
    const QFileInfo info(QDir(mediaFolder(session->id)).filePath(file));
    if (!info.isFile())
        return noSuchVideo();
    const QByteArray cache = isPublic ? "public, max-age=3600" : "private, max-age=3600";
    if (range.isEmpty())
        return ServiceResponse::filePart({info.filePath(), 0, info.size()}, type)
            .withHeader("Cache-Control", cache)
            .withHeader("Accept-Ranges", "bytes");
    const auto part = ByteRange::parse(range, info.size());
    if (!part)
        return ServiceResponse::empty(416).withHeader("Content-Range", "bytes */" + QByteArray::number(info.size()));
    const qint64 length = part->second - part->first + 1;
    return ServiceResponse::filePart({info.filePath(), part->first, length}, type, 206)
        .withHeader("Cache-Control", cache)
        .withHeader("Accept-Ranges", "bytes")
        .withHeader("Content-Range", "bytes " + QByteArray::number(part->first) + '-' + QByteArray::number(part->second) + '/'
                                         + QByteArray::number(info.size()));
}
