#include "LocalService.h"

#include "AuthEndpoint.h"
#include "AuthStore.h"
#include "DemoCommunity.h"
#include "FunctionsEndpoint.h"
#include "ImageRenderer.h"
#include "InstallSecret.h"
#include "MotionApi.h"
#include "ProcedureEndpoint.h"
#include "RealtimeEndpoint.h"
#include "JwtCodec.h"
#include "McpAuthorization.h"
#include "McpEndpoint.h"
#include "ObjectStore.h"
#include "RestEndpoint.h"
#include "ResumableUploads.h"
#include "RowRules.h"
#include "ServiceDatabase.h"
#include "ServiceServer.h"
#include "StorageEndpoint.h"
#include "TokenVerifier.h"
#include "WebApiEndpoint.h"
#include "WebPages.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTcpServer>
#include <QWebSocket>

LocalService::LocalService(ServiceOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

LocalService::~LocalService()
{
    // The endpoints and the server go before the database and the stores they use.
    delete m_server;
    delete m_auth;
    delete m_rest;
    delete m_storage;
    delete m_realtime;
    delete m_procedures;
    delete m_webApi;
    delete m_webPages;
    delete m_mcp;
    delete m_mcpAuthorization;
    delete m_functions;
}

void LocalService::startStorage()
{
    const QDir data(m_options.dataDir);
    m_objects = std::make_unique<ObjectStore>(*m_db, data.filePath(QStringLiteral("storage")));
    m_motion = std::make_unique<MotionApi>(*m_db, *m_objects, data.filePath(QStringLiteral("motion-media")), m_options.toolPath);
    // Video uploads carry the token of their motion session instead of a login.
    m_uploads = std::make_unique<ResumableUploads>(
        *m_db, *m_objects, data.filePath(QStringLiteral("storage-uploads")),
        [this](const QString &token, const QString &bucket, const QString &name) { return m_motion->signedUpload(token, bucket, name); });
    m_uploads->removeStale();
    m_renderer = std::make_unique<ImageRenderer>(data.filePath(QStringLiteral("render-cache")));
    m_storage = new StorageEndpoint(*m_objects, *m_uploads, *m_renderer, *m_verifier);
    m_server->route(QString::fromLatin1(StorageEndpoint::prefix), m_storage);
    m_webApi = new WebApiEndpoint(*m_db, *m_verifier, *m_motion);
    m_server->route(QString::fromLatin1(WebApiEndpoint::prefix), m_webApi);
    m_webPages = new WebPages(*m_db);
    m_server->setFallback(m_webPages);
}

std::expected<void, QString> LocalService::prepareDataDir()
{
    if (m_options.dataDir.isEmpty())
        return std::unexpected(QStringLiteral("no data folder given"));
    QDir dir(m_options.dataDir);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return std::unexpected(QStringLiteral("cannot create %1").arg(m_options.dataDir));
    QFile::setPermissions(dir.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_lock = std::make_unique<QLockFile>(dir.filePath(QStringLiteral("service.lock")));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock())
        return std::unexpected(QStringLiteral("another vorla-service is using %1").arg(dir.absolutePath()));
    return {};
}

std::expected<void, QString> LocalService::start()
{
    const std::expected<void, QString> prepared = prepareDataDir();
    if (!prepared)
        return prepared;
    const std::expected<QByteArray, QString> secret = InstallSecret::loadOrCreate(m_options.dataDir);
    if (!secret)
        return std::unexpected(secret.error());
    m_codec = std::make_unique<JwtCodec>(*secret);
    m_anonKey = m_codec->sign(QJsonObject{{QStringLiteral("iss"), QStringLiteral("vorla-service")},
                                          {QStringLiteral("role"), QStringLiteral("anon")}});

    m_db = std::make_unique<ServiceDatabase>(m_options.now);
    const std::expected<void, QString> opened
        = m_db->open(QDir(m_options.dataDir).filePath(QLatin1String(databaseFileName)), RowRules::tables());
    if (!opened)
        return opened;
    if (const QString problem = RowRules::check(m_db->catalog()); !problem.isEmpty())
        return std::unexpected(QStringLiteral("the row rules do not fit the schema: %1").arg(problem));

    m_authStore = std::make_unique<AuthStore>(*m_db);
    m_verifier = std::make_unique<TokenVerifier>(*m_codec, *m_authStore, m_options.now);
    m_auth = new AuthEndpoint(*m_authStore, *m_codec, *m_verifier, m_options);
    m_rest = new RestEndpoint(*m_db, *m_verifier, m_options.maxRows);
    m_server = new ServiceServer(m_options.http);
    m_server->route(QString::fromLatin1(AuthEndpoint::prefix), m_auth);
    m_server->route(QString::fromLatin1(RestEndpoint::prefix), m_rest);
    m_procedures = new ProcedureEndpoint(*m_db, *m_verifier);
    m_server->route(QString::fromLatin1(ProcedureEndpoint::prefix), m_procedures);
    startStorage();
    m_mcp = new McpEndpoint(*m_db, *m_verifier);
    m_server->route(QString::fromLatin1(McpEndpoint::prefix), m_mcp);
    m_mcpAuthorization = new McpAuthorization(*m_authStore, *m_auth, *m_codec, m_options);
    m_server->route(QString::fromLatin1(McpAuthorization::wellKnownPrefix), m_mcpAuthorization);
    m_server->route(QString::fromLatin1(McpAuthorization::oauthPrefix), m_mcpAuthorization);
    m_demo = std::make_unique<DemoCommunity>(*m_db, *m_authStore, *m_objects);
    m_functions = new FunctionsEndpoint(*m_db, *m_verifier, {m_options.maxImageBytes, m_options.maxImagePixels},
                                        {m_options.modelUrl, m_options.modelKey, m_options.modelName});
    m_server->route(QString::fromLatin1(FunctionsEndpoint::prefix), m_functions);
    m_realtime = new RealtimeEndpoint(*m_db, *m_verifier, m_options.now);
    m_server->setSocketHandler([this](std::unique_ptr<QWebSocket> socket) { m_realtime->accept(std::move(socket)); });

    const quint16 port = m_server->listen(m_options.host, m_options.port);
    if (port == 0)
        return std::unexpected(QStringLiteral("cannot listen on %1:%2").arg(m_options.host.toString()).arg(m_options.port));
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_options.host.toString());
    url.setPort(port);
    m_url = url;
    m_auth->setBaseUrl(m_url);
    m_mcp->setBaseUrl(m_url);
    m_mcpAuthorization->setBaseUrl(m_url);
    return {};
}

QCoro::Task<bool> LocalService::seedDemoCommunity()
{
    if (!m_demo)
        co_return false;
    const bool seeded = co_await m_demo->seed();
    co_return seeded;
}
