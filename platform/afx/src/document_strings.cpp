// The document side's own prompts, registered once as a module of their own.
#include "document_strings.h"

#include "afx/document.h"
#include "afx/resources.h"

#include <iterator>
#include <mutex>

namespace afx {

namespace {

const ResourceString kDocumentStrings[] = {
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_ALLFILTER, "All Files (*)"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
};

// The strings need a module handle of their own; no code lives there.
char g_documentModule;

} // namespace

void RegisterDocumentStrings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static AFX_EXTENSION_MODULE module{};
        HINSTANCE handle = reinterpret_cast<HINSTANCE>(&g_documentModule);
        AfxRegisterStringTable(handle, kDocumentStrings, std::size(kDocumentStrings));
        AfxInitExtensionModule(module, handle);
        new CDynLinkLibrary(module, TRUE); // lives as long as the process
    });
}

CString LoadChainString(UINT nID)
{
    RegisterDocumentStrings();
    CString text;
    HINSTANCE hModule = AfxFindStringResourceHandle(nID);
    if (hModule == NULL)
        return text;
    const int length = ::LoadStringA(hModule, nID, text.GetBuffer(1024), 1025);
    text.ReleaseBuffer(length > 0 ? length : 0);
    return text;
}

} // namespace afx
