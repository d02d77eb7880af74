// The framework's collections: CList, CArray, CMap and their helpers, the
// ready-made typed collections and the type-safe pointer wrappers.
#pragma once

#include "afx/coll_plex.h"
#include "afx/coll_elements.h"
#include "afx/coll_hash.h"
#include "afx/coll_list.h"
#include "afx/coll_array.h"
#include "afx/coll_map.h"
#include "afx/coll_typed.h"
#include "afx/coll_typedptr.h"
