// One unit of work on a memory: everything done inside it stays only when
// Commit is reached; any other way out rolls it all back, so a failure in
// the middle leaves the memory as it was.
#pragma once

class CDaoWorkspace;

class CTMTransaction {
public:
    explicit CTMTransaction(CDaoWorkspace* pWorkspace);
    ~CTMTransaction();
    CTMTransaction(const CTMTransaction&) = delete;
    CTMTransaction& operator=(const CTMTransaction&) = delete;

    void Commit();

private:
    CDaoWorkspace* m_pWorkspace;
    bool m_bOpen;
};
