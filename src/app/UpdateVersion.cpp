#include "UpdateVersion.h"

#include <QStringList>

namespace {

int compareField(const QString &a, const QString &b)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const qulonglong aNumber = a.toULongLong(&aIsNumber);
    const qulonglong bNumber = b.toULongLong(&bIsNumber);
    if (aIsNumber && bIsNumber)
        return aNumber < bNumber ? -1 : aNumber > bNumber ? 1 : 0;
    if (aIsNumber != bIsNumber)
        return aIsNumber ? -1 : 1;
    return a.compare(b);
}

int comparePreRelease(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty() ? 0 : a.isEmpty() ? 1 : -1; // the release comes last
    const QStringList aFields = a.split(QLatin1Char('.'));
    const QStringList bFields = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMin(aFields.size(), bFields.size()); ++i) {
        if (const int order = compareField(aFields[i], bFields[i]))
            return order;
    }
    return aFields.size() < bFields.size() ? -1 : aFields.size() > bFields.size() ? 1 : 0;
}

} // namespace

UpdateVersion UpdateVersion::parse(const QString &text)
{
    UpdateVersion version;
    QString rest = text.trimmed();
    if (const qsizetype plus = rest.indexOf(QLatin1Char('+')); plus >= 0)
        rest.truncate(plus);
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    const QString numbers = dash < 0 ? rest : rest.left(dash);
    qsizetype suffix = 0;
    const QVersionNumber parsed = QVersionNumber::fromString(numbers, &suffix);
    if (parsed.isNull() || suffix != numbers.size())
        return version; // not a version: letters or stray characters among the numbers
    version.m_valid = true;
    version.m_numbers = parsed.normalized();
    version.m_preRelease = dash < 0 ? QString() : rest.mid(dash + 1);
    return version;
}

int UpdateVersion::compare(const UpdateVersion &a, const UpdateVersion &b)
{
    if (const int order = QVersionNumber::compare(a.m_numbers, b.m_numbers))
        return order < 0 ? -1 : 1;
    return comparePreRelease(a.m_preRelease, b.m_preRelease);
}
