#pragma once

#include "ReferenceEntry.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

// A design cited as evidence for a statement of the profile, an insight or a month of the
// profile's history.
struct VorlaEvidence
{
    QUuid id;                              // the "samples" row
    QString name;                          // "Saved design" when the row has none
    std::optional<QString> screenshotPath; // in the "screenshots" bucket; "motion/…" for a video
    std::optional<QString> ownerUsername;

    // The handle that opens the design's reference page from the view named by `origin`.
    ReferenceEntry referenceEntry(const QString &origin) const;

    friend bool operator==(const VorlaEvidence &, const VorlaEvidence &) = default;
};

size_t qHash(const VorlaEvidence &evidence, size_t seed = 0);
