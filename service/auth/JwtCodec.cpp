#include "JwtCodec.h"

#include "Secrets.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace {

std::optional<QByteArray> fromBase64Url(QByteArrayView text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toByteArray(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QJsonObject> objectFrom(QByteArrayView part)
{
    const std::optional<QByteArray> json = fromBase64Url(part);
    if (!json)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

JwtCodec::JwtCodec(QByteArray secret)
    : m_secret(std::move(secret))
{
}

QByteArray JwtCodec::signature(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256);
}

QString JwtCodec::sign(const QJsonObject &claims) const
{
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")}, {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QByteArray input = Secrets::base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
                             + Secrets::base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    return QString::fromLatin1(input + '.' + Secrets::base64Url(signature(input)));
}

std::optional<QJsonObject> JwtCodec::verify(QStringView token) const
{
    if (token.size() > 16384)
        return std::nullopt;
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<QJsonObject> header = objectFrom(parts[0]);
    if (!header || header->value(QLatin1String("alg")).toString() != QLatin1String("HS256"))
        return std::nullopt;
    const std::optional<QByteArray> given = fromBase64Url(parts[2]);
    if (!given || !Secrets::constantTimeEquals(*given, signature(parts[0] + '.' + parts[1])))
        return std::nullopt;
    return objectFrom(parts[1]);
}
