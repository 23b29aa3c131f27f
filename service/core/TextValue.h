#pragma once

#include <QJsonValue>
#include <QString>

// Text as a Postgres text column keeps it: any character but NUL, and no half of a surrogate
// pair alone (it has no UTF-8 form).
namespace TextValue {

// Why `text` cannot be kept as sent, as a sentence; empty when it can.
QString flaw(QStringView text);
// The same for every key and text inside a JSON value.
QString flawIn(const QJsonValue &value);
// UTF-8 as stored, a leading U+FEFF included (QString::fromUtf8 drops it).
QString fromUtf8(QByteArrayView utf8);

} // namespace TextValue
