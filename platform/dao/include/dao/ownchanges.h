// The layer's own: how many changes a database has made itself.
#pragma once

#include "win/windows.h"

class CDaoDatabase;

// A count that grows with every change the database makes itself (rows
// written, rollbacks, schema changes); 0 while it is closed. Unlike
// CDaoDatabase::GetChangeStamp it neither locks nor looks at the file:
// commits of other connections do not move it.
ULONGLONG DaoOwnChanges(const CDaoDatabase& database);
