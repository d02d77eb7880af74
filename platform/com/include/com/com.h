// The COM and Automation layer in one include: the COM library, VARIANT and
// SAFEARRAY, the framework's dispatch driver, variant and exceptions, and
// what servers implemented here use.
#pragma once

#include "com/comerr.h"
#include "com/guid.h"
#include "com/oaidl.h"
#include "com/objbase.h"
#include "com/safearray.h"
#include "com/unknwn.h"
#include "com/variant.h"

#include "com/dispatch_driver.h"
#include "com/ole_app.h"
#include "com/ole_exceptions.h"
#include "com/ole_variant.h"

#include "com/automation_object.h"
#include "com/dispatch_table.h"
#include "com/registration.h"
#include "com/server_module.h"
#include "com/type_library_description.h"
#include "com/typelib.h"
