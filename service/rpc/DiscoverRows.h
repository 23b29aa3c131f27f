#pragma once

#include "SqlFragment.h"

class JsonWriter;
class QSqlQuery;

// Public designs as the discover feed, its search and the similar designs read them: one
// object per design with its author and, for a processed video, its motion. Only public,
// unarchived designs are ever selected; the author is named only while their profile is
// public (else the three author fields are null).
namespace DiscoverRows {

// "SELECT … FROM samples s … WHERE <public>"; callers add " AND …", ORDER BY and LIMIT.
// The design's popularity (saves and ratings) is the column "popularity".
SqlFragment select();
// The current row of a query made from select(), as a design object.
void write(JsonWriter &out, const QSqlQuery &row);

} // namespace DiscoverRows
