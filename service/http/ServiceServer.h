#pragma once

#include "ServiceEndpoint.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <vector>

// The HTTP side of the service: hands each request to the endpoint of the longest matching
// path prefix and writes its answer when the endpoint has one, unless the client has gone.
// Requests under no prefix get a JSON 404.
class ServiceServer : public QAbstractHttpServer
{
public:
    explicit ServiceServer(QObject *parent = nullptr);

    void route(const QString &prefix, ServiceEndpoint *endpoint);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    ServiceEndpoint *endpointFor(const QString &path) const;
    static QCoro::Task<> respond(QPointer<ServiceEndpoint> endpoint, ServiceRequest request,
                                 QHttpServerResponder responder, QPointer<QTcpSocket> socket);
    static void write(QHttpServerResponder &responder, const ServiceResponse &response, bool headOnly);

    std::vector<std::pair<QString, QPointer<ServiceEndpoint>>> m_routes;
};
