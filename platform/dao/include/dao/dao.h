// The framework's DAO classes in one include.
#pragma once

#include "dao/constants.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "dao/infos.h"
#include "dao/querydef.h"
#include "dao/quote.h"
#include "dao/recordset.h"
#include "dao/tabledef.h"
#include "dao/workspace.h"
