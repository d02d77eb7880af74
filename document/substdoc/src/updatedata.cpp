/*
 * Supplies the runtime class information through which the framework creates CUpdateData objects
 * dynamically.
 */
#include "document/updatedata.h"

IMPLEMENT_DYNCREATE(CUpdateData, CObject)
