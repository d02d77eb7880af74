// iconv descriptors kept open per thread: an iconv_t carries conversion state
// and must not be shared between threads, and opening one costs far more than
// a typical conversion.
#pragma once

#include <iconv.h>

namespace wincp {

inline iconv_t NoIconv()
{
    return reinterpret_cast<iconv_t>(-1);
}

// The calling thread's descriptor from one encoding to another, opened on
// first use; NoIconv() when iconv does not know the pair. The names must be
// string literals (the cache compares the pointers). The descriptor stays
// valid until the thread ends or a dozen other pairs push it out.
iconv_t ThreadIconv(const char* to, const char* from);

} // namespace wincp
