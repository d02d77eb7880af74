// The framework's own prompts, on the resource chain after every module
// of the program, so a program's table can say them differently.
#include "framework_strings.h"

#include "afx/resources.h"
#include "afxui/afxres.h"

#include <mutex>

namespace afxui {

namespace {

const ResourceString kFrameworkStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Failed to start print job."},
    {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "Insufficient memory to perform operation."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
};

// The strings need a module handle of their own; no code lives there.
char g_frameworkModule;

} // namespace

void RegisterFrameworkStrings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static AFX_EXTENSION_MODULE module{};
        HINSTANCE handle = reinterpret_cast<HINSTANCE>(&g_frameworkModule);
        AfxRegisterStringTable(handle, kFrameworkStrings, std::size(kFrameworkStrings));
        AfxInitExtensionModule(module, handle);
        new CDynLinkLibrary(module, TRUE); // lives as long as the process
    });
}

} // namespace afxui
