/*
 * Turns a result code into readable text, first from a fixed table and then from the system's
 * messages. COM and automation codes in the table are answered without asking the system. For the
 * rest, a wrapped Win32 error is unwrapped before the lookup, and a code unknown to both gives an
 * empty string, which callers must be ready for.
 */
#include "result_text.h"

#include "com/comerr.h"
#include "win/errors.h"
#include "win/message.h"

namespace com {

namespace {

struct CodeText {
    HRESULT code;
    const char* text;
};

// Each text ends in a carriage return and line feed, as system messages do, so callers see one
// form whichever source answered. The table is searched from the top and needs no sorting; a new
// code can go anywhere as long as it is not listed already.
constexpr CodeText kTexts[] = {
    {E_UNEXPECTED, "Catastrophic failure\r\n"},
    {E_NOTIMPL, "Not implemented\r\n"},
    {E_NOINTERFACE, "No such interface supported\r\n"},
    {E_POINTER, "Invalid pointer\r\n"},
    {E_ABORT, "Operation aborted\r\n"},
    {E_FAIL, "Unspecified error\r\n"},
    {OLE_E_CANTCONVERT, "Not able to convert object\r\n"},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)\r\n"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class\r\n"},
    {REGDB_E_READREGDB, "Could not read key from registry\r\n"},
    {REGDB_E_WRITEREGDB, "Could not write key to registry\r\n"},
    {REGDB_E_CLASSNOTREG, "Class not registered\r\n"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called.\r\n"},
    {CO_E_CLASSSTRING, "Invalid class string\r\n"},
    {CO_E_DLLNOTFOUND, "DLL for class not found\r\n"},
    {CO_E_ERRORINDLL, "Error in the DLL\r\n"},
    {CO_E_OBJNOTREG, "Object is not registered\r\n"},
    {RPC_E_CHANGED_MODE, "Cannot change thread mode after it is set.\r\n"},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface.\r\n"},
    {DISP_E_MEMBERNOTFOUND, "Member not found.\r\n"},
    {DISP_E_PARAMNOTFOUND, "Parameter not found.\r\n"},
    {DISP_E_TYPEMISMATCH, "Type mismatch.\r\n"},
    {DISP_E_UNKNOWNNAME, "Unknown name.\r\n"},
    {DISP_E_NONAMEDARGS, "No named arguments.\r\n"},
    {DISP_E_BADVARTYPE, "Bad variable type.\r\n"},
    {DISP_E_EXCEPTION, "Exception occurred.\r\n"},
    {DISP_E_OVERFLOW, "Out of present range.\r\n"},
    {DISP_E_BADINDEX, "Invalid index.\r\n"},
    {DISP_E_UNKNOWNLCID, "Unknown language.\r\n"},
    {DISP_E_ARRAYISLOCKED, "Memory is locked.\r\n"},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters.\r\n"},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional.\r\n"},
    {DISP_E_BADCALLEE, "Invalid callee.\r\n"},
    {DISP_E_NOTACOLLECTION, "Does not support a collection.\r\n"},
    {DISP_E_DIVBYZERO, "Division by zero.\r\n"},
    {TYPE_E_LIBNOTREGISTERED, "Library not registered.\r\n"},
    {TYPE_E_ELEMENTNOTFOUND, "Element not found.\r\n"},
};

} // namespace

std::string ResultText(HRESULT hr)
{
    for (const CodeText& entry : kTexts)
        if (entry.code == hr)
            return entry.text;
    // System error codes wrapped as results read as the system error.
    const DWORD code = HRESULT_FACILITY(hr) == FACILITY_WIN32 ? static_cast<DWORD>(HRESULT_CODE(hr))
                                                              : static_cast<DWORD>(hr);
    // By now a wrapped error is down to its low 16 bits: 0x80070005 has facility 7,
    // FACILITY_WIN32, and is looked up as 5. A code of another facility is looked up whole.
    char buffer[512];
    // No arguments are passed, so inserts such as %1 must be left in the text as they are.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0,
                                        buffer, sizeof buffer, NULL);
    // The length is 0 when the lookup fails. Building the string from it avoids reading the
    // buffer, which may then hold nothing valid.
    return std::string(buffer, length);
}

} // namespace com
