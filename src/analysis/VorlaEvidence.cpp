#include "VorlaEvidence.h"

namespace {

const QString motionPrefix = QStringLiteral("motion/");

// A video reference's path ends in a file named after its version: "motion/…/<version>.mp4".
std::optional<QString> motionVersion(const std::optional<QString> &path)
{
    if (!path || !path->startsWith(motionPrefix))
        return std::nullopt;
    const QString file = path->section(QLatin1Char('/'), -1);
    return file.section(QLatin1Char('.'), 0, 0);
}

} // namespace

ReferenceEntry VorlaEvidence::referenceEntry(const QString &origin) const
{
    ReferenceEntry entry;
    entry.id = id;
    entry.name = name;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = ownerUsername;
    entry.motionVersion = motionVersion(screenshotPath);
    entry.origin = origin;
    entry.opensAnnotations = false;
    return entry;
}

size_t qHash(const VorlaEvidence &evidence, size_t seed)
{
    return qHashMulti(seed, evidence.id, evidence.name, evidence.screenshotPath.value_or(QString()),
                      evidence.screenshotPath.has_value(), evidence.ownerUsername.value_or(QString()),
                      evidence.ownerUsername.has_value());
}
