// Automation strings. A BSTR points at UTF-16 characters preceded by their
// length in bytes (32 bits) and followed by one zero unit; NULL is an empty
// string. The COM layer builds VARIANT and SAFEARRAY on this header.
#pragma once

#include "win/types.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

#define OLESTR(str) u##str

// NULL for a NULL source.
BSTR SysAllocString(const OLECHAR* psz);
// len characters; a NULL source leaves them uninitialised.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// len bytes (8-bit data kept as bytes); a NULL source leaves them uninitialised.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Both replace *pbstr with a new string (psz may point into the old one);
// FALSE when memory runs out, *pbstr is then unchanged.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, unsigned int len);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);
