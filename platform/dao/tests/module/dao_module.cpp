// A loadable module that carries the database layer of its own, as the
// suite's in-process servers do: it opens and closes databases for the
// tests, which load two copies of it side by side.
#include "dao/dao.h"

extern "C" {

// An open database on path, or NULL when it does not open.
__attribute__((visibility("default"))) void* DaoModuleOpen(const char* path)
{
    auto* db = new CDaoDatabase;
    try {
        db->Open(path);
    } catch (CDaoException* e) {
        e->Delete();
        delete db;
        return nullptr;
    }
    return db;
}

// Writes a row into the table T (one Long field N), so that the connection
// has used its files, and closes nothing.
__attribute__((visibility("default"))) int DaoModuleWrite(void* db, long value)
{
    try {
        CString sql;
        sql.Format("INSERT INTO T (N) VALUES (%ld)", value);
        static_cast<CDaoDatabase*>(db)->Execute(sql, dbFailOnError);
        return 1;
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
}

__attribute__((visibility("default"))) void DaoModuleClose(void* db)
{
    delete static_cast<CDaoDatabase*>(db);
}

// The module may go once its databases are closed, as a server's may.
__attribute__((visibility("default"))) void DaoModuleTerm()
{
    AfxDaoTerm();
}

} // extern "C"
