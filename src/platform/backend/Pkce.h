#pragma once

#include <QString>

// Proof key for code exchange: a random verifier and its S256 challenge.
namespace Pkce {

// The method name sent with a challenge (lower case, as the service expects it).
inline constexpr char challengeMethod[] = "s256";

// 64 random bytes from the system's secure source, base64url without padding.
QString makeVerifier();
// base64url(SHA-256(verifier)) without padding.
QString challenge(const QString &verifier);

} // namespace Pkce
