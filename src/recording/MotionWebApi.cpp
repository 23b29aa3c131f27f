#include "MotionWebApi.h"

#include "Clock.h"
#include "JsonFields.h"
#include "UuidText.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Texts from the service are cut to this many characters before they are shown.
constexpr qsizetype maxServiceText = 300;

bool isSuccess(const MotionHttpAnswer &answer)
{
    return answer.status >= 200 && answer.status <= 299;
}

MotionUploadError decodingError()
{
    return MotionUploadError::platform(MotionUploadError::Kind::decoding,
                                       QStringLiteral("The service’s answer couldn’t be read."));
}

std::optional<QJsonObject> objectOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// An optional text key (absent or null: none); any other type fails the decoding.
bool optionalText(const QJsonObject &object, QLatin1String key, std::optional<QString> &out)
{
    const JsonFields::Field<QString> field = JsonFields::string(object.value(key));
    if (field)
        out = *field;
    return field.has_value();
}

} // namespace

MotionWebApi::MotionWebApi(MotionUploadEnvironment environment, CancelToken cancel)
    : m_environment(std::move(environment))
    , m_cancel(std::move(cancel))
{
}

QString MotionWebApi::motionPath(const QUuid &id)
{
    return QStringLiteral("/api/motion/") + UuidText::lower(id);
}

QCoro::Task<MotionWebApi::Result<QNetworkRequest>> MotionWebApi::makeRequest(QString path) const
{
    QString base = m_environment.webHost.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::unavailable()));
    if (!m_environment.accessToken)
        co_return std::unexpected(MotionUploadError::platform(MotionUploadError::Kind::authentication,
                                                              QStringLiteral("Sign in to upload videos.")));
    QCoro::Task<std::optional<QString>> asking = m_environment.accessToken();
    const std::optional<QString> token = co_await std::move(asking);
    if (!token)
        co_return std::unexpected(MotionUploadError::platform(
            MotionUploadError::Kind::authentication, QStringLiteral("Your session changed. Sign in again.")));
    if (token->isEmpty())
        co_return std::unexpected(MotionUploadError::platform(MotionUploadError::Kind::authentication,
                                                              QStringLiteral("Sign in to upload videos.")));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    request.setTransferTimeout(requestTimeoutMs);
    co_return request;
}

QCoro::Task<MotionWebApi::Result<MotionHttpAnswer>> MotionWebApi::send(QString path, QByteArray method,
                                                                       QByteArray body) const
{
    QCoro::Task<Result<QNetworkRequest>> making = makeRequest(path);
    const Result<QNetworkRequest> made = co_await std::move(making);
    if (!made)
        co_return std::unexpected(made.error());
    QNetworkRequest request = *made;
    if (method == "POST")
        request.setRawHeader("Content-Type", "application/json");
    QCoro::Task<Result<MotionHttpAnswer>> sending =
        MotionHttp::send(m_environment.network, request, method, body, m_cancel);
    const Result<MotionHttpAnswer> answer = co_await std::move(sending);
    co_return answer;
}

MotionUploadFailure MotionWebApi::problem(const MotionHttpAnswer &answer)
{
    const std::optional<QJsonObject> object = objectOf(answer.body);
    if (!object)
        return {MotionUploadFailure::genericProblem(), std::nullopt};
    std::optional<QString> error;
    std::optional<QString> code;
    if (!optionalText(*object, QLatin1String("error"), error) || !optionalText(*object, QLatin1String("code"), code))
        return {MotionUploadFailure::genericProblem(), std::nullopt};
    if (answer.status == 403 && error == QLatin1String("Make changes from Vorla."))
        return {MotionUploadFailure::switchedOff(), std::nullopt};
    if (code)
        code = code->left(maxServiceText);
    if (error)
        return {error->left(maxServiceText), code};
    return {MotionUploadFailure::genericProblem(), code};
}

MotionWebApi::Result<MotionWebApi::Session> MotionWebApi::decodeSession(const MotionHttpAnswer &answer)
{
    if (!isSuccess(answer))
        return std::unexpected(MotionUploadError::of(problem(answer)));
    const std::optional<QJsonObject> object = objectOf(answer.body);
    if (!object)
        return std::unexpected(decodingError());
    const QJsonValue id = object->value(QLatin1String("id"));
    const QJsonValue path = object->value(QLatin1String("path"));
    const QJsonValue token = object->value(QLatin1String("token"));
    const QUuid uuid = QUuid::fromString(id.toString());
    if (!id.isString() || uuid.isNull() || !path.isString() || !token.isString())
        return std::unexpected(decodingError());
    return Session{uuid, path.toString(), token.toString()};
}

MotionWebApi::Result<MotionWebApi::Media> MotionWebApi::decodeMedia(const MotionHttpAnswer &answer)
{
    if (!isSuccess(answer))
        return std::unexpected(MotionUploadError::of(problem(answer)));
    const std::optional<QJsonObject> object = objectOf(answer.body);
    if (!object)
        return std::unexpected(decodingError());
    Media media;
    if (!optionalText(*object, QLatin1String("status"), media.status)
        || !optionalText(*object, QLatin1String("analysis_status"), media.analysisStatus)
        || !optionalText(*object, QLatin1String("version"), media.version))
        return std::unexpected(decodingError());
    return media;
}

MotionWebApi::Result<void> MotionWebApi::decodeEmpty(const MotionHttpAnswer &answer)
{
    if (!isSuccess(answer))
        return std::unexpected(MotionUploadError::of(problem(answer)));
    if (!objectOf(answer.body))
        return std::unexpected(decodingError());
    return {};
}

QCoro::Task<MotionWebApi::Result<MotionWebApi::Session>> MotionWebApi::createSession(QJsonObject body) const
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QString path = QStringLiteral("/api/motion");
    const QByteArray method = "POST";
    QCoro::Task<Result<MotionHttpAnswer>> sending = send(path, method, json);
    const Result<MotionHttpAnswer> answer = co_await std::move(sending);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return decodeSession(*answer);
}

QCoro::Task<MotionWebApi::Result<void>> MotionWebApi::act(QUuid id, QString action) const
{
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("action"), action}}).toJson(QJsonDocument::Compact);
    const QString path = motionPath(id);
    const QByteArray method = "POST";
    QCoro::Task<Result<MotionHttpAnswer>> sending = send(path, method, json);
    const Result<MotionHttpAnswer> answer = co_await std::move(sending);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return decodeEmpty(*answer);
}

QCoro::Task<MotionWebApi::Result<MotionWebApi::Media>> MotionWebApi::state(QUuid id) const
{
    const QString path = motionPath(id);
    const QByteArray method = "GET";
    const QByteArray body;
    QCoro::Task<Result<MotionHttpAnswer>> sending = send(path, method, body);
    const Result<MotionHttpAnswer> answer = co_await std::move(sending);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return decodeMedia(*answer);
}

QCoro::Task<MotionWebApi::Result<MotionWebApi::Media>> MotionWebApi::waitFor(QUuid id, Wait wait, double minutes) const
{
    Clock *clock = m_environment.clock ? m_environment.clock : Clock::system();
    const qint64 deadline = clock->elapsedMs(ClockKind::Monotonic) + qint64(minutes * 60'000);
    const QString ready = QStringLiteral("ready");
    const QString failed = QStringLiteral("failed");
    const std::chrono::milliseconds interval(pollIntervalMs);
    for (;;) {
        QCoro::Task<Result<Media>> asking = state(id);
        const Result<Media> media = co_await std::move(asking);
        if (!media)
            co_return std::unexpected(media.error());
        if (media->status == failed)
            co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::processingFailed()));
        if (media->analysisStatus == failed)
            co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::analysisFailed()));
        const std::optional<QString> &finished = wait == Wait::processing ? media->status : media->analysisStatus;
        if (finished == ready)
            co_return *media;
        if (clock->elapsedMs(ClockKind::Monotonic) >= deadline)
            co_return std::unexpected(MotionUploadError::failed(MotionUploadFailure::stillProcessing()));
        QCoro::Task<bool> sleeping = clock->sleep(interval, m_cancel);
        const bool slept = co_await std::move(sleeping);
        if (!slept)
            co_return std::unexpected(
                MotionUploadError::platform(MotionUploadError::Kind::cancelled, QStringLiteral("The upload was cancelled.")));
    }
}
