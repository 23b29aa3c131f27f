#pragma once

#include "VorlaEvidence.h"

#include <QList>
#include <QString>

// One statement of the profile: a principle, or a pattern to steer away from, with the designs
// it cites.
struct VorlaProfilePoint
{
    QString text;
    bool avoid = false;
    QList<VorlaEvidence> evidence; // in citation order; a design cited twice is listed twice
    bool fromFeedback = false;     // the statement cites the user's feedback

    friend bool operator==(const VorlaProfilePoint &, const VorlaProfilePoint &) = default;
};

size_t qHash(const VorlaProfilePoint &point, size_t seed = 0);
