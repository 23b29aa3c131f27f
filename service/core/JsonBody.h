#pragma once

#include <QByteArray>
#include <QJsonDocument>

// A request's JSON body as sent. Qt's parser drops a byte-order mark (U+FEFF, bytes EF BB BF)
// at the start of a string; it is read here as the escape it stands for.
namespace JsonBody {

QJsonDocument parse(const QByteArray &json, QJsonParseError *error = nullptr);

} // namespace JsonBody
