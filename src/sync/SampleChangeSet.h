#pragma once

#include "Sample.h"

#include <QJsonObject>

// The columns of a "samples" row that an edit changed: name, category, note, tags, project and
// the three flags, each only when it differs from the sample before the edit. Texts compare in
// Unicode normalisation form C, so canonically equivalent texts count as unchanged; a cleared
// optional goes out as null. No other column is ever part of it.
namespace SampleChangeSet {

QJsonObject between(const Sample &edited, const Sample &previous);

} // namespace SampleChangeSet
