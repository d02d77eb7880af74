#include "tb_sample.h"

#include <cstdio>

#include "dao/dao.h"
#include "termbase/tbschema.h"

bool MakeSampleTermBase(const std::string& path, const char* userName)
{
    std::remove(path.c_str());
    if (!CreateTermBaseDatabase(path.c_str()))
        return false;
    CDaoDatabase db;
    try {
        db.Open(path.c_str());
        CString sql;
        sql.Format("INSERT INTO GDUser (UserID, Username) VALUES (1, '%s')", userName);
        db.Execute(sql);
        db.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1033, 1)");
        db.Execute("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (1, 1031, 2)");
        const struct {
            long conceptID, lcid;
            const char* text;
        } terms[] = {{1, 1033, "keyboard"}, {1, 1031, "Tastatur"}, {2, 1036, "souris"},
                     {3, 1033, "screen"},   {3, 1031, "Bildschirm"}, {4, 1031, "Drucker"}};
        for (const auto& t : terms) {
            sql.Format("INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString) "
                       "VALUES (%ld, %ld, 1, '%s', '%s')",
                       t.conceptID, t.lcid, t.text, t.text);
            db.Execute(sql);
        }
        db.Execute("UPDATE GDSettings SET NextConceptID = 5");
        db.Close();
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
    return true;
}
