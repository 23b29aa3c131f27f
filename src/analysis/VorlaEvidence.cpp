#include "VorlaEvidence.h"

ReferenceEntry VorlaEvidence::referenceEntry(const QString &origin) const
{
    ReferenceEntry entry;
    entry.id = id;
    entry.name = name;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = ownerUsername;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(screenshotPath);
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
