#include "CountPhrase.h"

namespace CountPhrase {

QString of(qint64 count, const QString &noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace CountPhrase
