// CSklParse: the header check and the paragraph and entry accessors over the
// records of one skeleton stream.
#include "exchange/sklparse.h"

#include <cstring>
#include <strings.h>

#include "K63Ext/exchange.h"
#include "afx/exceptions.h"
#include "exchange/ssexception.h"
#include "sklstream.h"
#include "textcore/zfile.h"
#include "win/system.h"

// Set by the constructor once a header is accepted, and read by ReadPara to decide on the record
// layout. It is shared by all parsers.
double g_dSklVersion = 0;
int g_bHTMLSkl = 0;

namespace {

// The test writer fills these with six characters and a zero byte.
constexpr size_t kSignatureBytes = 7;

// The file name of the running program without folder and extension.
CString ProgramBaseName()
{
    char path[1024] = {0};
    GetModuleFileNameA(NULL, path, sizeof path - 1);
    const char* name = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    CString base(name);
    const int dot = base.ReverseFind('.');
    // A dot in first place is kept as part of the name, so ".abc" does not become empty.
    return dot > 0 ? base.Left(dot) : base;
}

// The entry is read to its end first, so that CSklStream can check lengths against the real number
// of bytes left.
std::vector<BYTE> ReadWholeEntry(const char* pszPath)
{
    CZFile file("skl", static_cast<const char*>(NULL));
    CFileException error;
    if (!file.Open(pszPath, CFile::modeRead, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, pszPath);
    std::vector<BYTE> bytes;
    BYTE chunk[65536];
    for (;;) {
        const UINT n = file.Read(chunk, sizeof chunk);
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    file.Close();
    return bytes;
}

void ReadEntryArray(CSklStream& in, CPara::CEntryArray& array)
{
    // Each entry takes at least its 4-byte presence mark, which bounds the count and the reserve
    // below.
    const DWORD count = in.ReadCount(4);
    array.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        if (in.ReadDword() == 0) {
            // An absent entry keeps its slot as null, so the entries after it keep their numbers.
            array.push_back(nullptr);
            continue;
        }
        auto list = std::make_unique<CStringList>();
        in.ReadStringList(*list);
        array.push_back(std::move(list));
    }
}

// The reads follow the order of the fields in the stream; leaving one out would shift everything
// after it.
std::unique_ptr<CPara> ReadPara(CSklStream& in)
{
    auto para = std::make_unique<CPara>();
    para->m_nNumber = in.ReadDword();
    in.ReadStringList(para->m_lines);
    in.ReadStringList(para->m_second);
    ReadEntryArray(in, para->m_generics);
    ReadEntryArray(in, para->m_genericEnds);
    ReadEntryArray(in, para->m_footnotes);
    ReadEntryArray(in, para->m_footnoteEnds);
    ReadEntryArray(in, para->m_places);
    // The constructor refuses versions above SKL_MAX_VERSION, so after an accepted header this
    // means exactly that version.
    if (g_bHTMLSkl && g_dSklVersion >= SKL_MAX_VERSION) {
        // A line list takes at least 6 bytes: a 2-byte count and a 4-byte value.
        const DWORD lists = in.ReadCount(6);
        for (DWORD i = 0; i < lists; ++i) {
            CLineList lineList;
            // A line takes at least 5 bytes: a 4-byte value and one length byte.
            const DWORD lines = in.ReadCount(5);
            for (DWORD k = 0; k < lines; ++k) {
                CHTMLines line;
                line.m_dwValue = in.ReadDword();
                line.m_strLine = in.ReadString();
                lineList.m_lines.push_back(line);
            }
            lineList.m_dwValue = in.ReadDword();
            para->m_html.push_back(std::move(lineList));
        }
    }
    return para;
}

[[noreturn]] void ThrowMergeError()
{
    ThrowSSException(IDS_SKL_MERGE_ERROR);
}

} // namespace

// Expects signature, version and header value in that order. Without a signature from the caller,
// the program's own file name is used. The path goes into the exceptions thrown for a damaged
// stream.
CSklParse::CSklParse(const char* pszPath, int* pHeaderValue, const char* pszSignature)
{
    m_pStream = std::make_unique<CSklStream>(ReadWholeEntry(pszPath), CString(pszPath));
    const CString expected = (pszSignature != NULL && *pszSignature != 0) ? CString(pszSignature) : ProgramBaseName();
    char signature[kSignatureBytes + 1] = {0};
    // The buffer has an eighth zero byte, so seven characters without a terminator still compare
    // as a string.
    if (m_pStream->ReadSome(signature, kSignatureBytes) == kSignatureBytes) {
        if (expected.CompareNoCase(signature) != 0)
            AfxThrowArchiveException(CArchiveException::badSchema, pszPath);
        m_dVersion = m_pStream->ReadDouble();
        // The version must be a number no higher than ours.
        if (!(m_dVersion <= SKL_MAX_VERSION))
            AfxThrowArchiveException(CArchiveException::badSchema, pszPath);
        g_dSklVersion = m_dVersion;
        m_dwHeaderValue = m_pStream->ReadDword();
        if (pHeaderValue != NULL)
            *pHeaderValue = static_cast<int>(m_dwHeaderValue);
    } else {
        // Fewer than seven bytes cannot hold a header: the bytes just taken are given back and
        // read as paragraph data.
        m_pStream->Rewind();
    }
    // Accessors called before the first GetParagraph find empty arrays and report a merge error.
    m_pPara = std::make_unique<CPara>();
}

CSklParse::~CSklParse() = default;

// Reads forward until the number is reached, dropping smaller ones. The stream is never rewound
// here: after paragraph 5, asking for 4 reads 6 and throws the merge error, and running out of
// bytes throws an archive exception. The list returned lives in the current paragraph and dies
// with the next call.
int CSklParse::GetParagraph(int nNumber, CStringList** ppLines)
{
    // The caller's pointer refers to a valid empty list even when the read below throws.
    m_spare.RemoveAll();
    *ppLines = &m_spare;
    do {
        m_pPara.reset();
        m_pPara = ReadPara(*m_pStream);
    } while (static_cast<LONG>(m_pPara->m_nNumber) < nNumber);
    if (static_cast<LONG>(m_pPara->m_nNumber) != nNumber)
        ThrowMergeError();
    *ppLines = &m_pPara->m_lines;
    AddSpace(*ppLines);
    return 0;
}

// Entry numbers start at 1. A number out of range throws, while an absent entry gives a null list
// and -1. The space is added to the stored list, and asking again adds no second one because the
// text then ends in a space.
int CSklParse::GetEntry(CPara::CEntryArray& array, int n, CStringList** ppEntry)
{
    m_spare.RemoveAll();
    *ppEntry = &m_spare;
    if (n < 1 || static_cast<size_t>(n) > array.size())
        ThrowMergeError();
    *ppEntry = array[n - 1].get();
    AddSpace(*ppEntry);
    return *ppEntry != NULL ? 0 : -1;
}

int CSklParse::GetGeneric(int n, CStringList** ppEntry)
{
    const int result = GetEntry(m_pPara->m_generics, n, ppEntry);
    // Pushed after the lookup, so a number that throws leaves the stack alone. An absent entry is
    // pushed too, and its end can still be asked for.
    m_openGenerics.push_back(n);
    return result;
}

int CSklParse::GetGenericEnd(int n, CStringList** ppEntry)
{
    // Lookup by number leaves the stack of open generics as it is.
    return GetEntry(m_pPara->m_genericEnds, n, ppEntry);
}

int CSklParse::GetFootnote(int n, CStringList** ppEntry)
{
    const int result = GetEntry(m_pPara->m_footnotes, n, ppEntry);
    // Footnotes have a stack of their own, so generics opened inside one do not disturb its end.
    m_openFootnotes.push_back(n);
    return result;
}

int CSklParse::GetFootnoteEnd(int n, CStringList** ppEntry)
{
    return GetEntry(m_pPara->m_footnoteEnds, n, ppEntry);
}

int CSklParse::GetPlace(int n, CStringList** ppEntry)
{
    return GetEntry(m_pPara->m_places, n, ppEntry);
}

// Closes the most recent opening: after 1, 2 and 3 come the ends 3, 2 and 1. The number is checked
// again because the array of ends can be shorter than that of the openings.
int CSklParse::GetOpenEnd(std::vector<int>& stack, CPara::CEntryArray& ends, CStringList** ppEntry)
{
    if (stack.empty())
        ThrowMergeError();
    const int n = stack.back();
    if (n < 1 || static_cast<size_t>(n) > ends.size())
        ThrowMergeError();
    stack.pop_back();
    *ppEntry = ends[n - 1].get();
    AddSpace(*ppEntry);
    return *ppEntry != NULL ? 0 : -1;
}

int CSklParse::GetGenericEnd(CStringList** ppEntry)
{
    return GetOpenEnd(m_openGenerics, m_pPara->m_genericEnds, ppEntry);
}

int CSklParse::GetFootnoteEnd(CStringList** ppEntry)
{
    return GetOpenEnd(m_openFootnotes, m_pPara->m_footnoteEnds, ppEntry);
}

// Looks at the last character of the last string, so "Lead9" becomes "Lead9 " and "end." stays.
// The explicit ranges leave out bytes of non-ASCII letters whatever the locale.
void CSklParse::AddSpace(CStringList* pList)
{
    if (pList == NULL || pList->IsEmpty())
        return;
    CString& last = pList->GetTail();
    if (last.IsEmpty())
        return;
    const char ch = last[last.GetLength() - 1];
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
        last += ' ';
}

int CSklParse::GetXmlHead(CString& head)
{
    head.Empty();
    return 0;
}

int CSklParse::GetSklHead()
{
    return 0;
}
