// Where a document's skeleton is: inside the document, or beside it; and
// storing a skeleton in front of a document.
#include <vector>

#include "afx/exceptions.h"
#include "afx/file.h"
#include "exchange/sklparse.h"
#include "textcore/zfile.h"
#include "win/system.h"

namespace {

constexpr UINT kCopyBuffer = 256 * 1024;

// Copies everything that can be read from one file to another; FALSE when
// writing failed.
BOOL CopyAll(CFile& from, CFile& to)
{
    std::vector<BYTE> buffer(kCopyBuffer);
    // Close belongs inside the TRY: an error that shows up when the file is closed then counts as
    // a failed copy, just like one from Write.
    TRY
    {
        for (;;) {
            const UINT n = from.Read(buffer.data(), kCopyBuffer);
            // An empty source ends here at once and still gives a closed, empty target and TRUE.
            if (n == 0)
                break;
            to.Write(buffer.data(), n);
        }
        to.Close();
        return TRUE;
    }
    CATCH(CFileException, e)
    {
        to.Abort();
    }
    END_CATCH
    return FALSE;
}

// The entry of a real archive container, never a fallback read.
bool OpenContainerEntry(CZFile& file, const CString& path)
{
    return file.Open(path, CFile::modeRead) != FALSE;
}

// Cuts after the last slash of either kind, so "a/b\c.duv" gives "a/b\" and "c.duv". Without a
// slash the cut stays -1: the folder is empty and the name is the whole path.
void SplitPath(const CString& path, CString& folder, CString& name)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    folder = path.Left(cut + 1);
    name = path.Mid(cut + 1);
}

bool CanRead(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    file.Close();
    return true;
}

} // namespace

// Returns the document itself for a "skl" entry, a temporary copy for a "sklu" entry, or else the
// first readable file among the neighbours. An empty string means none was found or no temporary
// file could be made. When extracted is 1, the file belongs to the caller, since nothing here
// deletes it.
CString FindSKLFile(CString documentPath, CString skeletonHint, int& extracted)
{
    extracted = 0;
    {
        CZFile skl("skl", "m");
        if (OpenContainerEntry(skl, documentPath))
            return documentPath;
    }
    {
        CZFile sklu("sklu", "m");
        if (OpenContainerEntry(sklu, documentPath)) {
            char folder[1024] = {0};
            char temp[1100] = {0};
            GetTempPathA(sizeof folder, folder);
            // With a unique number of 0, GetTempFileNameA creates the file itself, so the Open
            // below truncates a file that already exists.
            if (GetTempFileNameA(folder, "Zef", 0, temp) == 0)
                return CString();
            CFile out;
            if (!out.Open(temp, CFile::modeCreate | CFile::modeWrite))
                return CString();
            extracted = 1;
            CopyAll(sklu, out);
            return CString(temp);
        }
    }
    CString docFolder, docName, hintFolder, hintName;
    SplitPath(documentPath, docFolder, docName);
    SplitPath(skeletonHint, hintFolder, hintName);
    CString base = hintName;
    CString extension;
    // The last dot counts: "rep.v2.skl" splits into "rep.v2" and "skl".
    const int dot = hintName.ReverseFind('.');
    if (dot >= 0) {
        base = hintName.Left(dot);
        extension = hintName.Mid(dot + 1);
    }
    // With no base name in the hint, the document lends its own: "report.duv" and an empty hint
    // lead to "report.skl".
    if (base.IsEmpty()) {
        base = docName;
        const int docDot = docName.ReverseFind('.');
        if (docDot >= 0)
            base = docName.Left(docDot);
    }
    if (extension.IsEmpty())
        extension = "skl";
    const CString name = base + "." + extension;
    // Order is priority. The hint's folder matters only for the last candidate; the first two take
    // just its file name.
    const CString candidates[] = {docFolder + name, docFolder + "../" + name, skeletonHint};
    for (const CString& candidate : candidates)
        if (!candidate.IsEmpty() && CanRead(candidate))
            return candidate;
    return CString();
}

// A skeleton that already sits in a container keeps its entry name, and a plain file goes into
// "sklu", the entry FindSKLFile extracts. In both cases the source is opened before the target is
// created, so a missing source leaves no target behind.
int SavePrependedSKLDoc(const char* pszTarget, const char* pszSkeletonPath)
{
    static const char* const kEntries[] = {"skl", "sklu"};
    for (const char* entry : kEntries) {
        CZFile in(entry, "m");
        if (!OpenContainerEntry(in, pszSkeletonPath))
            continue;
        CZFile out(entry, static_cast<const char*>(NULL));
        if (!out.Open(pszTarget, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        return CopyAll(in, out);
    }
    CFile plain;
    if (!plain.Open(pszSkeletonPath, CFile::modeRead))
        return FALSE;
    CZFile out("sklu", static_cast<const char*>(NULL));
    if (!out.Open(pszTarget, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    return CopyAll(plain, out);
}
