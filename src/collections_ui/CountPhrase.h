#pragma once

#include <QString>

// A count with its noun: "1 item", "0 items", "12 references". The noun takes an "s" unless
// the count is exactly 1.
namespace CountPhrase {

QString of(qint64 count, const QString &noun);

} // namespace CountPhrase
