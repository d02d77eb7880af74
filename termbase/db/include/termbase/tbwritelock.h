// One unit of work on a termbase that holds the file's writer lock from its
// start: a next identifier read inside it stays free until the row that
// takes it is written, however many programs add rows at once. Leaving it
// without Commit undoes everything done inside.
#pragma once

class CDaoDatabase;

class CTermBaseWriteLock {
public:
    // Raises the engine's error when the lock cannot be had.
    explicit CTermBaseWriteLock(CDaoDatabase* pDatabase);
    ~CTermBaseWriteLock();
    CTermBaseWriteLock(const CTermBaseWriteLock&) = delete;
    CTermBaseWriteLock& operator=(const CTermBaseWriteLock&) = delete;

    void Commit();

private:
    CDaoDatabase* m_pDatabase;
    bool m_bOpen;
};
