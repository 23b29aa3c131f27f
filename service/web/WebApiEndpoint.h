#pragma once

#include "ServiceEndpoint.h"

#include <memory>

class MotionApi;
class ObjectStore;
class ServiceDatabase;
class TokenVerifier;

// The web host's API under /api: the session's access token as Bearer where an account is
// needed, JSON bodies, and {"error", "code"} answers for problems.
class WebApiEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/api";

    WebApiEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, MotionApi &motion, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    ServiceResponse motion(const QStringList &segments, const ServiceRequest &request);
    ServiceResponse skillPing(const ServiceRequest &request);

    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
    MotionApi &m_motion;
};
