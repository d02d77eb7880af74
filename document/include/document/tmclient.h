// The document's client of the translation-memory server: the members it
// calls by dispatch identifier on the object made from "K63TMObj.K63TMObj.1"
// (and the ODBC twin, of which only Close is used).
#pragma once

#include "com/dispatch_driver.h"

// The server's option that opens every memory of this client exclusively.
constexpr long TMOPTION_EXCLUSIVE = 0x8;

class IK63TMObj : public COleDispatchDriver {
public:
    void Close();
    long IsOpen();
    long GetOptions();
    void SetOptions(long nOptions);
};

class IK63TMOObj : public COleDispatchDriver {
public:
    void Close();
};
