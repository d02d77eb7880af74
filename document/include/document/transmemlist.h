// CTransMemList: the most recently used translation memories, most recent
// first: a list of memory file paths and a parallel list of ODBC connection
// strings, kept in the common settings "TM%i" and "ODBCTM%i". A flag says
// which list the operations act on.
#pragma once

#include <vector>

#include "afx/cstring.h"

class CTransMemList {
public:
    CTransMemList(int n, int bODBC, int abbreviationLength);
    ~CTransMemList();

    int GetSize() const { return m_nSize; }
    void SetODBCFlag(int bODBC) { m_bODBC = bODBC; }
    CString& operator[](int i) { return Current()[i]; }
    void Add(CString& name);
    void Remove(CString& name);
    void ReadList();
    void WriteList();
    CString GetName(int i);
    CString GetAbbreviatedName(int i);

private:
    CString GetODBCName(CString& connect);
    std::vector<CString>& Current() { return m_bODBC ? m_odbcList : m_fileList; }

    int m_nSize;
    std::vector<CString> m_fileList;
    std::vector<CString> m_odbcList;
    int m_nAbbreviationLength;
    int m_bODBC;
};
