// The members of the memory server that the document calls, by their
// dispatch identifiers (the server's published numbers).
#include "document/tmclient.h"

namespace {

enum : DISPID {
    DISPID_CLOSE = 3,
    DISPID_ISOPEN = 8,
    DISPID_SETOPTIONS = 44,
    DISPID_GETOPTIONS = 45,
};

} // namespace

void IK63TMObj::Close()
{
    InvokeHelper(DISPID_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

long IK63TMObj::IsOpen()
{
    LONG result = 0;
    InvokeHelper(DISPID_ISOPEN, DISPATCH_METHOD, VT_I4, &result, NULL);
    return result;
}

long IK63TMObj::GetOptions()
{
    LONG result = 0;
    InvokeHelper(DISPID_GETOPTIONS, DISPATCH_METHOD, VT_I4, &result, NULL);
    return result;
}

void IK63TMObj::SetOptions(long nOptions)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DISPID_SETOPTIONS, DISPATCH_METHOD, VT_EMPTY, NULL, params, static_cast<LONG>(nOptions));
}

void IK63TMOObj::Close()
{
    InvokeHelper(DISPID_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}
