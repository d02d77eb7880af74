/*
 * Turns failures into the run time's numbers and texts. A file call's errno becomes a number
 * through ZefErrorFromErrno, and ZefRaise pairs a number with its description and throws both as
 * an OLE dispatch exception.
 */
#include "zef_errors.h"

#include <cerrno>

#include "com/ole_exceptions.h"

// Unlisted numbers, 0 among them, get the general text of the default case; CZefErr tests for 0
// before it asks.
ZString ZefErrorDescription(int number)
{
    switch (number) {
    case kZefInvalidCall:
        return u"Invalid procedure call or argument";
    case kZefOverflow:
        return u"Overflow";
    case kZefSubscriptRange:
        return u"Subscript out of range";
    case kZefTypeMismatch:
        return u"Type mismatch";
    case kZefInvalidUseOfNull:
        return u"Invalid use of Null";
    case kZefBadFileNumber:
        return u"Bad file name or number";
    case kZefFileNotFound:
        return u"File not found";
    case kZefBadFileMode:
        return u"Bad file mode";
    case kZefFileAlreadyOpen:
        return u"File already open";
    case kZefDiskFull:
        return u"Disk full";
    case kZefInputPastEnd:
        return u"Input past end of file";
    case kZefPermissionDenied:
        return u"Permission denied";
    case kZefPathAccess:
        return u"Path/File access error";
    case kZefPathNotFound:
        return u"Path not found";
    case kZefNoSuchMember:
        return u"Object doesn't support this property or method";
    case kZefObjectRequired:
        return u"Object required";
    default:
        return u"Application-defined or object-defined error";
    }
}

// An errno not listed here ends as 75: EISDIR, for one, reads "Path/File access error".
int ZefErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return kZefFileNotFound;
    case ENOTDIR:
        return kZefPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return kZefPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return kZefDiskFull;
    default:
        return kZefPathAccess;
    }
}

// Control leaves by exception, so code after a call does not run. The number travels as a WORD and
// must fit 16 bits.
void ZefRaise(int number)
{
    AfxThrowOleDispatchException(static_cast<WORD>(number), ToAnsi(ZefErrorDescription(number)).c_str());
}
