#pragma once

#include "AnalyzeImageFunction.h"
#include "Caller.h"
#include "ModelForward.h"
#include "ServiceEndpoint.h"

class ServiceDatabase;
class TokenVerifier;

// The edge functions at /functions/v1/<name>: POST with a JSON body, for signed-in callers.
// The design work is done here, on this computer: "analyze-image" measures the picture's
// pixels, "synthesize-profile" and the interview functions write from templates; with a
// configured model the analysis, the profile and the interview functions go there first, the
// local work being the fallback.
class FunctionsEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/functions/v1";

    FunctionsEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, AnalyzeImageFunction::Limits limits,
                      ModelForward::Endpoint model = {}, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;

private:
    QCoro::Task<ServiceResponse> analyzeImage(ServiceRequest request);
    QCoro::Task<ServiceResponse> synthesizeProfile(ServiceRequest request);
    QCoro::Task<ServiceResponse> interviewFollowup(ServiceRequest request, Caller caller);
    QCoro::Task<ServiceResponse> interviewSummary(ServiceRequest request, Caller caller);

    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
    AnalyzeImageFunction::Limits m_limits;
    ModelForward::Endpoint m_model;
};
