#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "ServiceRequest.h"

#include <QDateTime>

#include <expected>
#include <functional>

class AuthStore;
class JwtCodec;

// Who a request comes from. Every backend request carries the project's key in "apikey" and,
// optionally, "Authorization: Bearer <token>": the anon key again, or a user's access token,
// which must be signed by this install, unexpired, and of a session that has not ended.
class TokenVerifier
{
public:
    enum class Problem { Missing, Invalid, Expired, SessionEnded };

    TokenVerifier(const JwtCodec &codec, const AuthStore &store, std::function<QDateTime()> now);

    bool hasValidApiKey(const ServiceRequest &request) const;
    // From the bearer token; Missing when the request has none.
    std::expected<Caller, Problem> callerFromBearer(const ServiceRequest &request) const;
    std::expected<Caller, Problem> callerFromToken(QStringView token) const;
    // The table endpoints' check: a valid apikey, then the bearer (none: anonymous), with
    // the 401 answers a hosted project gives.
    std::expected<Caller, ApiError> tableCaller(const ServiceRequest &request) const;

private:
    const JwtCodec &m_codec;
    const AuthStore &m_store;
    std::function<QDateTime()> m_now;
};
