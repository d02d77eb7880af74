// The charset name the document writes into an OpenTag header for a code
// page: every path that writes or rewrites the header names the same one.
#pragma once

#include "afx/cstring.h"

// The catalogue's web name of the code page ("windows-1252"), else its
// first charset name; "" for code page 0 or one not in the catalogue.
CString OpenTagCharsetName(long codePage);
