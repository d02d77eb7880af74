// The language and character set of an OpenTag file, from its head.
#pragma once

#include "afx/cstring.h"

// Sets language and code page from the lc and cs attributes of the "<file"
// element within the first five lines; what is not found stays as it was.
void GetOTFDetails(CString& fileName, CString& language, long& codePage);
