#pragma once

#include "ServiceEndpoint.h"

class ServiceDatabase;

// The web host's pages the app opens: a person's public page ("/<username>",
// "/ref/<username>"), a public design ("/<username>/<id>"), a public collection
// ("/<username>/c/<slug>", "/c/<slug>") and the fixed pages ("/terms", "/privacy",
// "/forgot-password", "/account/integrations", "/product/mcp"). Small honest pages from the
// local data; anything not public is answered as not found. Every text is HTML-escaped.
class WebPages : public ServiceEndpoint
{
public:
    explicit WebPages(ServiceDatabase &db, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    ServiceResponse person(const QString &username);
    ServiceResponse design(const QString &username, const QString &id);
    ServiceResponse collection(const QString &username, const QString &slug);

    ServiceDatabase &m_db;
};
