#pragma once

#include "ServiceOptions.h"

#include <QCoroTask>
#include <QLockFile>
#include <QObject>
#include <QUrl>

#include <expected>
#include <memory>

class AuthEndpoint;
class AuthStore;
class DemoCommunity;
class FunctionsEndpoint;
class ImageRenderer;
class JwtCodec;
class McpAuthorization;
class McpEndpoint;
class ObjectStore;
class MotionApi;
class ProcedureEndpoint;
class RealtimeEndpoint;
class RestEndpoint;
class ResumableUploads;
class ServiceDatabase;
class ServiceServer;
class StorageEndpoint;
class TokenVerifier;
class WebApiEndpoint;
class WebPages;

// The local service: the backend wire protocol a hosted project speaks (accounts under
// /auth/v1, tables under /rest/v1, files under /storage/v1, edge functions under /functions/v1) over one SQLite database and the
// files of the data folder. Runs in the thread that starts it; the vorla-service program and
// in-process tests both use it.
class LocalService : public QObject
{
public:
    static constexpr auto databaseFileName = "service.sqlite3";

    explicit LocalService(ServiceOptions options, QObject *parent = nullptr);
    ~LocalService() override;

    // Opens (or creates) the data folder and database, then listens. A second service on the
    // same folder is refused.
    std::expected<void, QString> start();

    QUrl url() const { return m_url; }
    // The project's public key: a token of role "anon" signed with the install's secret.
    QString anonKey() const { return m_anonKey; }
    ServiceDatabase &database() const { return *m_db; }
    ObjectStore &objects() const { return *m_objects; }
    ResumableUploads &uploads() const { return *m_uploads; }
    MotionApi &motion() const { return *m_motion; }
    RealtimeEndpoint &realtime() const { return *m_realtime; }
    const ServiceOptions &options() const { return m_options; }
    // Makes the demo people and their designs once per data folder (after start()); true when
    // they are there. The service must outlive the task.
    QCoro::Task<bool> seedDemoCommunity();

private:
    std::expected<void, QString> prepareDataDir();
    void startStorage();

    ServiceOptions m_options;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<ServiceDatabase> m_db;
    std::unique_ptr<JwtCodec> m_codec;
    std::unique_ptr<AuthStore> m_authStore;
    std::unique_ptr<TokenVerifier> m_verifier;
    std::unique_ptr<ObjectStore> m_objects;
    std::unique_ptr<ResumableUploads> m_uploads;
    std::unique_ptr<ImageRenderer> m_renderer;
    std::unique_ptr<MotionApi> m_motion;
    std::unique_ptr<DemoCommunity> m_demo;
    ServiceServer *m_server = nullptr;
    AuthEndpoint *m_auth = nullptr;
    RestEndpoint *m_rest = nullptr;
    StorageEndpoint *m_storage = nullptr;
    RealtimeEndpoint *m_realtime = nullptr;
    ProcedureEndpoint *m_procedures = nullptr;
    WebApiEndpoint *m_webApi = nullptr;
    WebPages *m_webPages = nullptr;
    McpEndpoint *m_mcp = nullptr;
    McpAuthorization *m_mcpAuthorization = nullptr;
    FunctionsEndpoint *m_functions = nullptr;
    QUrl m_url;
    QString m_anonKey;
};
