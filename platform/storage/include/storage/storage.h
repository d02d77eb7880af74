// Everything of the structured-storage layer in one include.
#pragma once

#include "storage/objidl.h"
#include "storage/stgapi.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
