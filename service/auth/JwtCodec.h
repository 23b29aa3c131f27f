#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// HS256 JSON Web Tokens signed with the install's secret: the anon key and access tokens.
class JwtCodec
{
public:
    explicit JwtCodec(QByteArray secret);

    QString sign(const QJsonObject &claims) const;
    // The claims of a token whose header names HS256 and whose signature is this secret's;
    // nothing for anything else (other algorithms, "none", a bad signature, bad encoding).
    // Expiry is the caller's check.
    std::optional<QJsonObject> verify(QStringView token) const;

private:
    QByteArray signature(const QByteArray &signingInput) const;

    QByteArray m_secret;
};
