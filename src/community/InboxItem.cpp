#include "InboxItem.h"

std::optional<ReferenceEntry> InboxItem::referenceEntry() const
{
    if (!sampleID || !sampleName)
        return std::nullopt;
    ReferenceEntry entry;
    entry.id = *sampleID;
    entry.name = *sampleName;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = sampleOwner;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(screenshotPath);
    entry.origin = QStringLiteral("Notifications");
    return entry;
}
