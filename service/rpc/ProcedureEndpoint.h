#pragma once

#include "ServiceEndpoint.h"

class ServiceDatabase;
class TokenVerifier;

// The remote procedures at /rest/v1/rpc/<name>: POST with the arguments as a JSON object.
// An argument the procedure does not take, or a missing one it needs, is answered as a
// function that does not exist, as a hosted project does; procedures about the caller's own
// account refuse the anonymous key.
class ProcedureEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/rest/v1/rpc";

    ProcedureEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
};
