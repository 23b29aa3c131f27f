#include "AnnotatedDesign.h"

bool AnnotatedDesign::isMotion() const
{
    return screenshotPath && screenshotPath->startsWith(QLatin1String("motion/"));
}

ReferenceEntry AnnotatedDesign::openingEntry() const
{
    ReferenceEntry entry;
    entry.id = id;
    entry.name = name;
    entry.screenshotPath = screenshotPath;
    entry.authorUsername = ownerUsername;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(screenshotPath);
    entry.origin = QStringLiteral("Annotations");
    entry.opensAnnotations = true;
    return entry;
}

std::optional<QUrl> AnnotatedDesign::imageURL(const QUrl &webHost, const QUrl &projectURL) const
{
    return openingEntry().imageURL(webHost, projectURL); // the image depends on the id, path and motion only
}
