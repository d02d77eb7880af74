// One unit of work on a memory: everything done inside it stays only when
// Commit is reached; any other way out rolls it all back, so a failure in
// the middle leaves the memory as it was.
#pragma once

class CDaoDatabase;

class CTMTransaction {
public:
    enum Mode {
        // Takes the write lock at the start: writers of two processes wait
        // for each other instead of one failing when both read first.
        Writer,
        // Only reads: the file is locked and checked once for all of them.
        Reader,
    };
    // Over the workspace of the database; a writer locks that database.
    explicit CTMTransaction(CDaoDatabase* pDatabase, Mode mode = Writer);
    ~CTMTransaction();
    CTMTransaction(const CTMTransaction&) = delete;
    CTMTransaction& operator=(const CTMTransaction&) = delete;

    void Commit();

private:
    CDaoDatabase* m_pDatabase;
    bool m_bOpen;
};
