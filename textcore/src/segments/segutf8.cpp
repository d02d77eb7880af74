// UTF-8 forms of segment text through the library's own codec (no flags:
// invalid bytes decode to "?").
#include "textcore/segutf8.h"

#include "textcore/zefconv.h"

void Utf8ToUString(const CString& utf8, CUString& out)
{
    const char* bytes = utf8;
    int nUnits = Utf8Decode(0, bytes, -1, NULL, 0); // with the terminator
    if (nUnits <= 1) {
        out.Empty();
        return;
    }
    WCHAR* buffer = out.GetBuffer(nUnits);
    int nDone = Utf8Decode(0, bytes, -1, buffer, nUnits);
    out.ReleaseBuffer(nDone > 0 ? nDone - 1 : 0);
}

void UStringToUtf8(const CUString& text, CString& out)
{
    const WCHAR* units = text;
    int nBytes = Utf8Encode(units, -1, NULL, 0); // with the terminator
    if (nBytes <= 1) {
        out.Empty();
        return;
    }
    char* buffer = out.GetBuffer(nBytes);
    int nDone = Utf8Encode(units, -1, buffer, nBytes);
    out.ReleaseBuffer(nDone > 0 ? nDone - 1 : 0);
}
