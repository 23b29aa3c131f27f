#include "VorlaProfilePoint.h"

size_t qHash(const VorlaProfilePoint &point, size_t seed)
{
    const size_t evidenceHash = qHashRange(point.evidence.begin(), point.evidence.end());
    return qHashMulti(seed, point.text, point.avoid, evidenceHash, point.fromFeedback);
}
