// CArchive: the framework's binary serialisation over a CFile, in its exact
// little-endian byte format, with the object and class tags that let a graph
// of CObjects be stored once and read back with its shared references.
#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "afx/cstring.h"
#include "afx/object.h"
#include "win/types.h"

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // A caller's buffer (lpBuf) is used as it is; otherwise the archive
    // reads and writes the file's own memory when the file offers it
    // (GetBufferPtr), else a buffer of its own. Buffers below 128 bytes
    // are raised to 128.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    // Closes the archive unless bNoFlushOnDelete was given; a failure while
    // closing here is dropped (call Close to see it).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when no buffered bytes are left; over a file that lends its own
    // memory, when the file has no more bytes either.
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded, once: later calls give (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // While loading: the bytes the archive can still give (what it holds and
    // what its file holds beyond the position), or unknownBytesLeft when the
    // file cannot tell (only plain and memory files can). Lengths and counts
    // read from an archive are checked against it before anything is
    // allocated for them.
    static constexpr ULONGLONG unknownBytesLeft = ~0ULL;
    ULONGLONG GetBytesLeft() const;
    // Raises endOfFile when the archive is known to hold fewer than nBytes.
    void CheckBytesLeft(ULONGLONG nBytes) const;
    // Reads exactly nBytes into out, or raises endOfFile. From a file that
    // cannot tell its length, out grows as the bytes arrive, so that a
    // damaged length costs no more memory than the data that is there.
    void ReadBytes(std::string& out, ULONGLONG nBytes);

    // Raw bytes. Read returns the count read, fewer at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    void Flush();
    void Close();
    // Drops the archive without writing what is buffered; never raises.
    void Abort();

    // Text lines: WriteString writes the text as it is (add "\n" for a line
    // end); ReadString stops after '\n' and drops it with a '\r' before it.
    void WriteString(LPCSTR lpsz);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(int i); // LONG
    CArchive& operator<<(unsigned u); // DWORD
    CArchive& operator<<(short w);
    CArchive& operator<<(char ch);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    // Only a real bool: a pointer must not slip in as one.
    template <std::same_as<bool> B>
    CArchive& operator<<(B b)
    {
        return *this << static_cast<BYTE>(b ? 1 : 0);
    }
    CArchive& operator<<(LONGLONG dwdw);
    CArchive& operator<<(ULONGLONG dwdw);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned& u);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(LONGLONG& dwdw);
    CArchive& operator>>(ULONGLONG& dwdw);

    // Element counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    DWORD ReadCount();
    void WriteCount(DWORD dwCount);

    // Objects and classes with the framework's tags.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Registers an object that is not itself archived, so that later
    // references to it become tags.
    void MapObject(const CObject* pOb);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void SerializeClass(const CRuntimeClass* pClassRef);

    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    // Ensures nBytesNeeded more bytes are buffered, or raises endOfFile.
    void FillBuffer(UINT nBytesNeeded);

    CDocument* m_pDocument;
    CString m_strFileName;
    // Entries in the map of classes and objects (index 0 is the null object).
    UINT m_nMapCount;
    UINT m_nObjectSchema;

protected:
    BOOL m_nMode;
    BOOL m_bUserBuf;
    int m_nBufSize;
    CFile* m_pFile;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    BYTE* m_lpBufStart;
    BOOL m_bDirectBuffer;

private:
    struct ObjectMaps;
    std::unique_ptr<ObjectMaps> m_pMaps;

    ObjectMaps& Maps();
    void CheckCount();
    void EnsureStoring();
    void EnsureLoading();
    template <typename T> void WriteLittleEndian(T value);
    template <typename T> T ReadLittleEndian();
    void AddLoaded(void* p, bool isClass);
};

// Objects travel through the archive with their class; a NULL pointer too.
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
