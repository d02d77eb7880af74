// The run time's error numbers and texts. A member that does not handle a
// failure ends with ZefRaise: the client sees an automation error carrying
// the number and its description. Members that go on past failures keep
// the last one in a CZefErr, as the run time's error object does.
#pragma once

#include "zef_text.h"

enum ZefError : int {
    kZefInvalidCall = 5,      // invalid procedure call or argument
    kZefOverflow = 6,
    kZefSubscriptRange = 9,
    kZefTypeMismatch = 13,
    kZefInvalidUseOfNull = 94,
    kZefBadFileNumber = 52,
    kZefFileNotFound = 53,
    kZefBadFileMode = 54,
    kZefFileAlreadyOpen = 55,
    kZefDiskFull = 61,
    kZefInputPastEnd = 62,
    kZefPermissionDenied = 70,
    kZefPathAccess = 75,
    kZefPathNotFound = 76,
    kZefObjectRequired = 424,
    kZefNoSuchMember = 438,  // object does not support this property or method
};

ZString ZefErrorDescription(int number);
// The error number that stands for a system errno.
int ZefErrorFromErrno(int err);

[[noreturn]] void ZefRaise(int number);

// The last failure of a member that continues past failures.
class CZefErr {
public:
    int Number() const { return m_number; }
    ZString Description() const { return m_number ? ZefErrorDescription(m_number) : ZString(); }
    void Set(int number) { m_number = number; }
    void Clear() { m_number = 0; }

private:
    int m_number = 0;
};
