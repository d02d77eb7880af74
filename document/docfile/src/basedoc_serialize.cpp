// The ".duv" form of CK63BaseDoc: the header words, then the three
// containers. Loading first takes the archive's remaining bytes whole and
// checks their layout (duv_layout.h); only bytes that passed are read into
// the document, so a damaged file leaves the open document as it was.
#include "document/k63basedoc.h"

#include <cstring>
#include <vector>

#include "afx/exceptions.h"
#include "afx/file.h"
#include "duv_layout.h"

namespace {

// The checked bytes of a document, as a file that loading reads from.
class CCheckedDuvFile : public CMemFile {
public:
    explicit CCheckedDuvFile(std::vector<BYTE>& bytes)
        : CMemFile(bytes.data(), static_cast<UINT>(bytes.size()), 0)
    {
    }
};

// The whole rest of the archive; an entry larger than a document can be
// (the archive's counts are 32-bit, memory files address 2 GiB) is refused.
std::vector<BYTE> ReadRemaining(CArchive& ar)
{
    std::vector<BYTE> bytes;
    constexpr UINT CHUNK = 64 * 1024;
    constexpr size_t MAX_DOCUMENT_BYTES = 0x7FFFFFFF;
    for (;;) {
        const size_t nOld = bytes.size();
        if (nOld > MAX_DOCUMENT_BYTES - CHUNK)
            AfxThrowArchiveException(CArchiveException::generic);
        bytes.resize(nOld + CHUNK);
        const UINT nRead = ar.Read(bytes.data() + nOld, CHUNK);
        bytes.resize(nOld + nRead);
        if (nRead < CHUNK)
            return bytes;
    }
}

template <class T>
void ReadRaw(CArchive& ar, T& value)
{
    if (ar.Read(&value, sizeof(T)) != sizeof(T))
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

LONG ReadLong(CArchive& ar)
{
    int n;
    ar >> n;
    return n;
}

DWORD ReadDword(CArchive& ar)
{
    unsigned n;
    ar >> n;
    return n;
}

// Undo is off while the containers are replaced, and their histories (which
// point into the old items) go with the old content.
class CUndoSuspended {
public:
    explicit CUndoSuspended(CK63BaseDoc& doc)
        : m_doc(doc), m_bSource(doc.m_SourceSegList.IsUndoEnabled()),
          m_bTran(doc.m_TranSegList.IsUndoEnabled()), m_bData(doc.m_SegDataArr.IsUndoEnabled())
    {
        Enable(FALSE, FALSE, FALSE);
        doc.m_SourceSegList.ClearUndoBuffer();
        doc.m_TranSegList.ClearUndoBuffer();
        doc.m_SegDataArr.ClearUndoBuffer();
    }
    ~CUndoSuspended() { Enable(m_bSource, m_bTran, m_bData); }

private:
    void Enable(int bSource, int bTran, int bData)
    {
        m_doc.m_SourceSegList.EnableUndo(bSource);
        m_doc.m_TranSegList.EnableUndo(bTran);
        m_doc.m_SegDataArr.EnableUndo(bData);
    }
    CK63BaseDoc& m_doc;
    int m_bSource, m_bTran, m_bData;
};

void ReplaceList(CUndoSegList& list, CUndoSegList& loaded)
{
    list.RemoveAll();
    list.AddTail(&loaded);
}

void ReplaceDataArray(CUndoSegDataArr& arr, CUndoSegDataArr& loaded)
{
    const int n = loaded.GetSize();
    arr.RemoveAll();
    arr.SetSize(n, -1);
    for (int i = 0; i < n; ++i)
        const_cast<CSegData&>(arr.ElementAt(i)) = loaded.ElementAt(i);
}

void LoadDataArray(CArchive& ar, CUndoSegDataArr& arr)
{
    const int n = static_cast<int>(ar.ReadCount());
    arr.SetSize(n, -1);
    for (int i = 0; i < n; ++i)
        SerializeElements<CSegData>(ar, const_cast<CSegData*>(&arr.ElementAt(i)), 1);
}

// The header's segment count as it stands when its list can hold it; a
// count below 0 or above the list's items (a damaged header: it would size
// the data array) is counted again from the list.
long CheckedSegmentCount(long count, CUndoSegList& list)
{
    if (count >= 0 && count <= list.GetCount())
        return count;
    return CountSegments(list);
}

void StoreDataArray(CArchive& ar, CUndoSegDataArr& arr)
{
    const int n = arr.GetSize();
    ar.WriteCount(static_cast<DWORD>(n));
    if (n > 0)
        SerializeElements<CSegData>(ar, const_cast<CSegData*>(arr.GetData()), n);
}

} // namespace

bool CK63BaseDoc::IsCheckedImage(CArchive& ar)
{
    return dynamic_cast<CCheckedDuvFile*>(ar.GetFile()) != NULL;
}

BOOL CK63BaseDoc::ReloadFromCheckedImage(CArchive& ar)
{
    if (ar.IsStoring() || IsCheckedImage(ar))
        return FALSE;
    std::vector<BYTE> bytes = ReadRemaining(ar);
    duv::CheckLayout(bytes.data(), bytes.size());
    CCheckedDuvFile file(bytes);
    CArchive checked(&file, CArchive::load);
    checked.m_pDocument = ar.m_pDocument;
    Serialize(checked);
    checked.Close();
    return TRUE;
}

void CK63BaseDoc::Serialize(CArchive& ar)
{
    if (ReloadFromCheckedImage(ar))
        return;
    if (ar.IsStoring())
        StoreDocument(ar);
    else
        LoadDocument(ar);
}

void CK63BaseDoc::StoreDocument(CArchive& ar)
{
    m_dVersion = DUV_CURRENT_VERSION;
    m_dwDocFlags |= DOCF_DATA_FIRST;
    ar << m_dVersion;
    ar << static_cast<unsigned>(m_dwPasswordSet) << m_strLockPassword;
    ar << static_cast<int>(m_nSourceCP) << static_cast<int>(m_nTargetCP);
    ar << m_strSourceLang << m_strTargetLang;
    ar << static_cast<unsigned>(m_dwTargetLangFixed);
    ar << m_strDataType << m_strSourceFile << m_strOTFTimeStamp;
    ar << static_cast<int>(m_nSourceSegs) << static_cast<int>(m_nTranSegs);
    ar.Write(&m_lfSource, DUV_LOGFONT_SIZE);
    ar.Write(&m_lfTran, DUV_LOGFONT_SIZE);
    ar << static_cast<unsigned>(m_dwReserved);
    ar << static_cast<int>(m_nSourceGotoMarker) << static_cast<int>(m_nTranGotoMarker);
    ar << static_cast<unsigned>(m_dwBuiltFromOTF) << static_cast<unsigned>(m_dwDocFlags);
    StoreDataArray(ar, m_SegDataArr);
    m_TranSegList.Serialize(ar);
    m_SourceSegList.Serialize(ar);
}

// Everything a file holds, read in full before any of it reaches the
// document: a load that fails leaves the open document as it was.
struct CK63BaseDoc::LoadedDocument {
    double dVersion = 0.0;
    DWORD dwPasswordSet = 0;
    CString strLockPassword;
    long nSourceCP = 0;
    long nTargetCP = 0;
    CString strSourceLang, strTargetLang;
    DWORD dwTargetLangFixed = 0;
    CString strDataType, strSourceFile, strOTFTimeStamp;
    long nSourceSegs = 0;
    long nTranSegs = 0;
    LOGFONT lfSource, lfTran;
    DWORD dwReserved = 0;
    long nSourceGotoMarker = -1;
    long nTranGotoMarker = -1;
    DWORD dwBuiltFromOTF = 0;
    DWORD dwDocFlags = 1;
    CUndoSegList sourceList, tranList;
    CUndoSegDataArr dataArr;
};

void CK63BaseDoc::LoadDocument(CArchive& ar)
{
    double dVersion;
    try {
        ar >> dVersion;
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        // An empty entry is a new, empty document.
        BeforeContentsReplaced();
        DeleteContents();
        OnNewDocument();
        return;
    }
    if (!(dVersion >= 0.0 && dVersion <= duv::V012))
        AfxThrowArchiveException(CArchiveException::badIndex);
    LoadedDocument d;
    d.dVersion = dVersion;
    const double v = dVersion;

    if (v >= duv::V011) {
        d.dwPasswordSet = ReadDword(ar);
        ar >> d.strLockPassword;
    }
    d.nSourceCP = ReadLong(ar);
    d.nTargetCP = ReadLong(ar);
    ar >> d.strSourceLang >> d.strTargetLang;
    d.dwTargetLangFixed = v >= duv::V005 ? ReadDword(ar) : 0;
    ar >> d.strDataType >> d.strSourceFile;
    if (v >= duv::V006)
        ar >> d.strOTFTimeStamp;
    d.nSourceSegs = ReadLong(ar);
    d.nTranSegs = ReadLong(ar);
    ReadRaw(ar, d.lfSource);
    ReadRaw(ar, d.lfTran);
    d.dwReserved = v > duv::V002 ? ReadDword(ar) : 0;
    if (v >= duv::V007) {
        d.nSourceGotoMarker = ReadLong(ar);
        d.nTranGotoMarker = ReadLong(ar);
    }
    d.dwBuiltFromOTF = v >= duv::V008 ? ReadDword(ar) : 0;
    d.dwDocFlags = v >= duv::V009 ? ReadDword(ar) : 1;
    if (v >= duv::V012 && (d.dwDocFlags & DOCF_DATA_FIRST) == 0)
        AfxThrowArchiveException(CArchiveException::generic);

    if (d.dwDocFlags & DOCF_DATA_FIRST) {
        LoadDataArray(ar, d.dataArr);
        d.tranList.Serialize(ar);
        d.sourceList.Serialize(ar);
    } else {
        d.sourceList.Serialize(ar);
        d.tranList.Serialize(ar);
        if (v >= duv::V004)
            LoadDataArray(ar, d.dataArr);
    }
    if (v < duv::V012)
        d.dwDocFlags |= DOCF_DATA_FIRST;
    d.nSourceSegs = CheckedSegmentCount(d.nSourceSegs, d.sourceList);
    d.nTranSegs = CheckedSegmentCount(d.nTranSegs, d.tranList);
    BeforeContentsReplaced();
    TakeLoaded(d);
}

void CK63BaseDoc::TakeLoaded(LoadedDocument& d)
{
    m_dVersion = d.dVersion;
    m_dwPasswordSet = d.dwPasswordSet;
    m_strLockPassword = d.strLockPassword;
    m_nSourceCP = d.nSourceCP;
    m_nTargetCP = d.nTargetCP;
    m_strSourceLang = d.strSourceLang;
    m_strTargetLang = d.strTargetLang;
    m_dwTargetLangFixed = d.dwTargetLangFixed;
    m_strDataType = d.strDataType;
    m_strSourceFile = d.strSourceFile;
    m_strOTFTimeStamp = d.strOTFTimeStamp;
    m_nSourceSegs = d.nSourceSegs;
    m_nTranSegs = d.nTranSegs;
    m_lfSource = d.lfSource;
    m_lfTran = d.lfTran;
    m_dwReserved = d.dwReserved;
    m_nSourceGotoMarker = d.nSourceGotoMarker;
    m_nTranGotoMarker = d.nTranGotoMarker;
    m_dwBuiltFromOTF = d.dwBuiltFromOTF;
    m_dwDocFlags = d.dwDocFlags;
    CUndoSuspended suspended(*this);
    ReplaceDataArray(m_SegDataArr, d.dataArr);
    ReplaceList(m_TranSegList, d.tranList);
    ReplaceList(m_SourceSegList, d.sourceList);
}

void CK63BaseDoc::BeforeContentsReplaced() {}
