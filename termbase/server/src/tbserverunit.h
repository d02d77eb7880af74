// One transaction of the server on its termbase, undone unless committed.
#pragma once

class CDaoDatabase;

class CServerUnit {
public:
    // A writing unit holds the writer lock from its first statement on, so
    // that a change stamp read at its start stays true. A reading one keeps
    // others from committing from its first read to its end, so that all it
    // reads, the change stamp too, is of one state of the file.
    enum class Kind { Read, Write };

    CServerUnit(CDaoDatabase& db, Kind kind);
    ~CServerUnit();
    CServerUnit(const CServerUnit&) = delete;
    CServerUnit& operator=(const CServerUnit&) = delete;

    // Ends a reading unit too: undone, it would count as a change of the file.
    void Commit();

private:
    CDaoDatabase& m_db;
    bool m_open = true;
};
