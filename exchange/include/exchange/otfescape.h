// Attribute values written into OpenTag tags.
#pragma once

#include "textcore/ustring.h"

// The value with &, <, > and the double quote as entities.
CUString EscapeOTFAttribute(const CUString& value);
