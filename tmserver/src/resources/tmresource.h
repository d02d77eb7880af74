// Resource ids of the memory server: its messages and the SQL statements,
// all kept in its string table (resources/K63TM/K63TM.rc).
#pragma once

#include "K63TM/resource.h"
