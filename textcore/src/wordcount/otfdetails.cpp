// The language and character set of an OpenTag file, read from the
// attributes of its "<file" element near the head of the file.
#include "textcore/otfdetails.h"

#include "textcore/cpcatalogue.h"

#include "afx/exceptions.h"
#include "afx/file.h"

#include <cstring>

namespace {

constexpr int MAX_HEAD_LINES = 5;

// The value of the attribute whose start (' lc="') is given, when the line
// has it with its closing quotation mark.
bool FindAttribute(const CString& line, const char* start, CString& value)
{
    const int nStart = line.Find(start);
    if (nStart < 0)
        return false;
    const int nFirst = nStart + static_cast<int>(strlen(start));
    const int nEnd = line.Find('"', nFirst);
    if (nEnd < 0)
        return false;
    value = line.Mid(nFirst, nEnd - nFirst);
    return true;
}

} // namespace

void GetOTFDetails(CString& fileName, CString& language, long& codePage)
{
    CStdioFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::typeText))
        return;

    bool bLanguage = false;
    bool bCodePage = false;
    try {
        CString line;
        for (int n = 0; n < MAX_HEAD_LINES && !(bLanguage && bCodePage) && file.ReadString(line); ++n) {
            if (line.Find("<file") < 0)
                continue;
            CString value;
            if (FindAttribute(line, " lc=\"", value)) {
                language = value;
                bLanguage = true;
            }
            if (FindAttribute(line, " cs=\"", value)) {
                const UINT nCodePage = GetCodePage(value);
                codePage = nCodePage != 0 ? static_cast<long>(nCodePage) : 1252;
                bCodePage = true;
            }
        }
    } catch (CFileException* e) {
        // A head that cannot be read tells nothing more.
        e->Delete();
        file.Abort();
        return;
    }
    file.Close();
}
