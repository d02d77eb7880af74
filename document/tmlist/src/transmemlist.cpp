/*
 * Keeps two fixed-size lists of recently used translation memories, one for files and one for ODBC
 * connections, with the newest first. Current() picks the list that Add, Remove and GetName work
 * on, while ReadList and WriteList handle both. Unused slots are empty strings, so the number of
 * slots never changes after construction. GetAbbreviatedName shortens a file path to a length
 * limit by cutting out middle folders.
 */
#include "document/transmemlist.h"

#include "textcore/cmnsettings.h"
#include "win/nls.h"

namespace {

CString ValueName(const char* format, int i)
{
    CString name;
    name.Format(format, i);
    return name;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

// Where the file name starts: behind the last separator. Lead bytes of the
// ANSI code page are stepped over whole.
int FileNameStart(const CString& path)
{
    int start = 0;
    // In double-byte code pages such as 932 a trail byte can have the value of '\\', so a plain
    // byte scan could find a separator inside a character.
    for (LPCSTR p = path; *p != 0; p = CharNextA(p)) {
        if (IsSeparator(*p))
            start = static_cast<int>(p - static_cast<LPCSTR>(path)) + 1;
    }
    return start;
}

} // namespace

// Both vectors take their size from m_nSize, so it must be declared before them in the class.
CTransMemList::CTransMemList(int n, int bODBC, int abbreviationLength)
    : m_nSize(n > 0 ? n : 0), m_fileList(m_nSize), m_odbcList(m_nSize), m_nAbbreviationLength(abbreviationLength),
      m_bODBC(bODBC)
{
}

CTransMemList::~CTransMemList() = default;

void CTransMemList::Add(CString& name)
{
    if (m_nSize == 0)
        return;
    std::vector<CString>& list = Current();
    const CString added = name; // name may be an entry of the list
    int i = 0;
    // Stops at the last slot even without a match, so a new name pushes out the oldest entry,
    // while a known one is only moved to the front. The comparison is case-sensitive.
    while (i < m_nSize - 1 && list[i] != added)
        ++i;
    for (; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = added;
}

void CTransMemList::Remove(CString& name)
{
    std::vector<CString>& list = Current();
    const CString removed = name;
    int i = 0;
    while (i < m_nSize && list[i] != removed)
        ++i;
    if (i == m_nSize)
        return;
    for (; i < m_nSize - 1; ++i)
        list[i] = list[i + 1];
    // After the shift the last slot still holds a copy of its old entry.
    list[m_nSize - 1].Empty();
}

void CTransMemList::ReadList()
{
    for (int i = 0; i < m_nSize; ++i)
        m_fileList[i] = GetCmnSettingsString(ValueName("TM%i", i), NULL);
    for (int i = 0; i < m_nSize; ++i)
        m_odbcList[i] = GetCmnSettingsString(ValueName("ODBCTM%i", i), NULL);
}

void CTransMemList::WriteList()
{
    for (int i = 0; i < m_nSize; ++i)
        WriteCmnSettingsString(ValueName("TM%i", i), m_fileList[i]);
    for (int i = 0; i < m_nSize; ++i)
        WriteCmnSettingsString(ValueName("ODBCTM%i", i), m_odbcList[i]);
}

CString CTransMemList::GetName(int i)
{
    if (i < 0 || i >= m_nSize)
        return CString();
    return Current()[i];
}

// The search for "DSN=" is case-sensitive. "DSN=Memories;UID=sa" gives "Memories": the text after
// the mark, up to the semicolon or the end.
CString CTransMemList::GetODBCName(CString& connect)
{
    const int dsn = connect.Find("DSN=");
    if (dsn < 0)
        return "ODBC DSN";
    const CString rest = connect.Mid(dsn + 4);
    const int end = rest.Find(';');
    return end < 0 ? rest : rest.Left(end);
}

CString CTransMemList::GetAbbreviatedName(int i)
{
    if (i < 0 || i >= m_nSize)
        return CString();
    if (m_bODBC)
        return GetODBCName(m_odbcList[i]);
    const CString& path = m_fileList[i];
    const int maxLength = m_nAbbreviationLength;
    const int nameStart = FileNameStart(path);
    const CString fileName = path.Mid(nameStart);
    if (path.GetLength() <= maxLength)
        return path;
    // A file name is never cut, even when it alone exceeds the limit.
    if (fileName.GetLength() > maxLength)
        return fileName;

    // The volume: the drive, or "\\server"; it takes in the next component
    // (the share, or the first folder) when the folder part is long enough.
    int volumeEnd = 2;
    if (path.GetLength() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        volumeEnd = 2;
        while (volumeEnd < nameStart && !IsSeparator(path[volumeEnd]))
            ++volumeEnd;
    }
    if (nameStart > 3) {
        int next = volumeEnd + 1;
        while (next < nameStart && !IsSeparator(path[next]))
            ++next;
        if (next < nameStart)
            volumeEnd = next;
    }
    const CString volume = path.Left(volumeEnd);
    // The 5 counts "\..." and the separator before the file name. Passing this check means that
    // volume and file name fit, whatever happens to the folders.
    if (volume.GetLength() + 5 + fileName.GetLength() > maxLength)
        return fileName;

    // Whole leading folders go until the rest fits behind "\...".
    int tailStart = volumeEnd;
    // The 4 counts "\..." alone, as the tail begins with its own separator.
    while (volume.GetLength() + 4 + (path.GetLength() - tailStart) > maxLength) {
        int next = tailStart + 1;
        while (next < nameStart - 1 && !IsSeparator(path[next]))
            ++next;
        // No folder is left to keep, so the tail is the last separator and the file name, which
        // the check above has shown to fit.
        if (next >= nameStart - 1) {
            tailStart = nameStart - 1;
            break;
        }
        tailStart = next;
    }
    return volume + "\\..." + path.Mid(tailStart);
}
