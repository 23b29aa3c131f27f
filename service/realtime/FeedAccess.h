#pragma once

#include "Caller.h"
#include "RowChange.h"

class ServiceDatabase;

// Whether a subscriber may see a changed row: the table's read rule for the subscriber, on
// the row as it was written (a deleted row: as it was). Rules on the row's own columns are
// checked here; rules that reach a parent row ask the database.
class FeedAccess
{
public:
    explicit FeedAccess(ServiceDatabase &db);

    bool mayRead(const Caller &caller, const RowChange &change);

private:
    bool askDatabase(const Caller &caller, const RowChange &change);

    ServiceDatabase &m_db;
};
