// The C locale's rules behind CString's case-insensitive comparison and collation.
#include "cstring_chartype.h"

#include <cstring>

namespace afx_chartype {

int CompareNoCase(const char* s1, const char* s2)
{
    for (;; ++s1, ++s2) {
        unsigned char c1 = static_cast<unsigned char>(ToLower(*s1));
        unsigned char c2 = static_cast<unsigned char>(ToLower(*s2));
        if (c1 != c2 || c1 == 0)
            return c1 - c2;
    }
}

int Collate(const char* s1, const char* s2) { return strcmp(s1, s2); }

} // namespace afx_chartype
