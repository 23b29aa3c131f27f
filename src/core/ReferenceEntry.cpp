#include "ReferenceEntry.h"

#include "Sample.h"

ReferenceEntry ReferenceEntry::fromSample(const Sample &sample, const QString &origin)
{
    ReferenceEntry entry;
    entry.id = sample.id;
    entry.name = sample.name;
    entry.screenshotPath = sample.screenshotPath;
    entry.motionVersion = motionVersionOfPath(sample.screenshotPath);
    entry.origin = origin;
    return entry;
}

std::optional<QString> ReferenceEntry::motionVersionOfPath(const std::optional<QString> &screenshotPath)
{
    static const QString motionPrefix = QStringLiteral("motion/");
    if (!screenshotPath || !screenshotPath->startsWith(motionPrefix))
        return std::nullopt;
    const QString file = screenshotPath->section(QLatin1Char('/'), -1);
    return file.section(QLatin1Char('.'), 0, 0);
}
