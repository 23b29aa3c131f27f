#pragma once

#include "AuthClient.h"
#include "BackendOptions.h"
#include "BackendTransport.h"
#include "RealtimeClient.h"
#include "ServiceEndpoints.h"
#include "SessionStorage.h"
#include "StorageBucket.h"
#include "TableQuery.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

// The client of the hosted backend project: tables and remote procedures, storage, edge
// functions, the session (auth()) and the change feed (realtime()). Requests carry the
// session's access token, or the anonymous key without a session; the feed gets each new
// token and is disconnected when the session ends.
class BackendClient : public QObject
{
    Q_OBJECT

public:
    BackendClient(const ServiceEndpoints &endpoints, std::shared_ptr<SessionStorage> sessionStorage,
                  BackendOptions options = {}, QObject *parent = nullptr);
    ~BackendClient() override;

    QUrl projectUrl() const { return m_transport->projectUrl(); }
    const BackendOptions &options() const { return m_options; }
    SessionStorage *sessionStorage() const { return m_sessionStorage.get(); }
    BackendTransport *transport() const { return m_transport; }
    AuthClient *auth() const { return m_auth; }
    RealtimeClient *realtime() const { return m_realtime; }

    // /rest/v1/<table>
    TableQuery from(const QString &table) const;
    // POST /rest/v1/rpc/<name> with the arguments as the body.
    TableQuery rpc(const QString &name, const QJsonObject &arguments = {}) const;
    // /storage/v1/object/<bucket>/…
    StorageBucket storage(const QString &bucket) const;
    // POST /functions/v1/<name> with a JSON body and the session's bearer token.
    QCoro::Task<BackendResult> invoke(QString name, QJsonObject body, CancelToken cancel = {}) const;

private:
    void onAuthStateChanged(AuthChangeEvent event);

    BackendOptions m_options;
    std::shared_ptr<SessionStorage> m_sessionStorage;
    BackendTransport *m_transport = nullptr;
    AuthClient *m_auth = nullptr;
    RealtimeClient *m_realtime = nullptr;
};
