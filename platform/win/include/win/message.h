// The system's message formatter: numbered inserts (%1 to %99, each with an
// optional !printf format!, !s! by default), %0 %n %r %t %% %. %! and "% "
// escapes, optional line wrapping, and the texts of the system error codes.
#pragma once

#include <cstdarg>

#include "win/types.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

// Arguments is a va_list* or, with FORMAT_MESSAGE_ARGUMENT_ARRAY, a DWORD_PTR
// array cast to va_list*. With FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is
// really an LPSTR* (LPWSTR*) that receives a LocalAlloc block. Returns the
// number of characters written without the terminator, 0 on failure.
// In the A form %s takes char* and %S WCHAR*; in the W form the reverse.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPSTR lpBuffer, DWORD nSize, va_list* Arguments);
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPWSTR lpBuffer, DWORD nSize, va_list* Arguments);

#define FormatMessage FormatMessageA
