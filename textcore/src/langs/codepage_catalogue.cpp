// Building the catalogue: the static rows in code-page order, merged with the
// multi-language component's code pages.
#include "cpcatalogue_parts.h"

#include "afx/resources.h"
#include "win/system.h"

#include <cstring>
#include <deque>
#include <string>

CodePageEntry* g_CodePageTable = NULL;

namespace {

typedef CList<CodePageEntry, CodePageEntry&> CodePageList;

// The catalogue lives until the process ends: its texts are kept in a pool
// that is never freed (static destructors of other modules may still read
// them), but stays reachable.
const char* HeapCopy(const CString& text)
{
    static std::deque<std::string>* s_pTexts = new std::deque<std::string>;
    s_pTexts->emplace_back(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
    return s_pTexts->back().c_str();
}

// The entry with the code page, or the position a new one goes before
// (NULL: at the tail).
POSITION FindCodePagePosition(CodePageList& list, UINT codePage, BOOL& exists)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        const CodePageEntry& entry = list.GetAt(pos);
        if (entry.uiCodePage >= codePage) {
            exists = entry.uiCodePage == codePage;
            return pos;
        }
        list.GetNext(pos);
    }
    exists = FALSE;
    return NULL;
}

void InsertInOrder(CodePageList& list, CodePageEntry& entry, POSITION before)
{
    if (before == NULL)
        list.AddTail(entry);
    else
        list.InsertBefore(before, entry);
}

void AddStaticCodePages(CodePageList& list)
{
    for (int i = 0; i < StaticCodePageCount; ++i) {
        CodePageEntry entry = StaticCodePageTable[i];
        BOOL exists = FALSE;
        POSITION pos = FindCodePagePosition(list, entry.uiCodePage, exists);
        if (!exists)
            InsertInOrder(list, entry, pos);
    }
}

// A known code page takes the component's description and keeps its names,
// languages and families; an unknown one joins with the component's names.
void MergeMLangCodePages(CodePageList& list, const CString& cachePath)
{
    CCodePageInfoList records;
    ReadMLangCodePages(cachePath, records);

    POSITION recordPos = records.GetHeadPosition();
    while (recordPos != NULL) {
        CCodePageInfo& info = records.GetNext(recordPos);
        BOOL exists = FALSE;
        POSITION pos = FindCodePagePosition(list, info.m_uiCodePage, exists);
        if (exists) {
            list.GetAt(pos).lpszDescription = HeapCopy(info.m_strDescription);
            continue;
        }
        CodePageEntry entry = {};
        entry.lpszDescription = HeapCopy(info.m_strDescription);
        entry.uiCodePage = info.m_uiCodePage;
        entry.lpszCharset[0] = HeapCopy(info.m_strWebCharset);
        entry.lpszCharset[1] = HeapCopy(info.m_strHeaderCharset);
        entry.lpszCharset[2] = HeapCopy(info.m_strBodyCharset);
        entry.bGDICharset = info.m_bGDICharset;
        entry.lpszLanguages = "";
        entry.dwMask = 0;
        InsertInOrder(list, entry, pos);
    }
}

} // namespace

CString GetMLangCachePath(const CString& modulePath)
{
    CString folder = modulePath.Left(modulePath.ReverseFind('/') + 1);

    // A filter module keeps its cache with the program in the parent folder.
    const CString filters = "/filters/";
    if (folder.GetLength() >= filters.GetLength() &&
        folder.Right(filters.GetLength()).CompareNoCase(filters) == 0)
        folder = folder.Left(folder.GetLength() - filters.GetLength() + 1);

    return folder + "mlang.tmp";
}

CodePageEntry* BuildCodePageTable(const CString& cachePath)
{
    CodePageList list;
    AddStaticCodePages(list);
    MergeMLangCodePages(list, cachePath);

    if (list.IsEmpty())
        return NULL;
    CodePageEntry* table = new CodePageEntry[list.GetCount() + 1]();
    int i = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL)
        table[i++] = list.GetNext(pos);
    return table;
}

void InitCodePageTable()
{
    if (g_CodePageTable != NULL)
        return;
    char modulePath[4096] = "";
    GetModuleFileNameA(AfxGetInstanceHandle(), modulePath, sizeof(modulePath));
    g_CodePageTable = BuildCodePageTable(GetMLangCachePath(modulePath));
}
