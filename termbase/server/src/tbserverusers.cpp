// Users and languages of the open termbase.
#include "tbserverusers.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "dao/dao.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbstatements.h"
#include "termbase/tbwritelock.h"

namespace {

// The numbers one query selects under the name MinMax.
std::vector<long> QueryNumbers(CDaoDatabase& db, LPCSTR lpszSQL)
{
    std::vector<long> numbers;
    CMinMaxRecordSet set(&db);
    set.Open(dbOpenSnapshot, lpszSQL);
    for (; !set.IsEOF(); set.MoveNext())
        numbers.push_back(set.m_MinMax);
    set.Close();
    return numbers;
}

// The first two characters tell the family: "DE" and "DE-AT" both give "DE".
CString Family(const CString& code)
{
    return code.Left(2);
}

} // namespace

CString ServerLoginName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return CString(pw->pw_name);
    return CString();
}

long UserForLogin(CDaoDatabase& db)
{
    CString login = ServerLoginName();
    CString quoted = login;
    // A quote within the name is doubled, or it would end the SQL literal early: O'Neil goes in as
    // O''Neil.
    quoted.Replace("'", "''");
    try {
        CString sql;
        sql.Format("SELECT UserID As MinMax FROM GDUser WHERE Username = '%s' ORDER BY UserID", static_cast<LPCSTR>(quoted));
        const std::vector<long> users = QueryNumbers(db, sql);
        // When several users bear the name, the lowest UserID is taken, as the query sorts by it.
        if (!users.empty())
            return users.front();
        // Taken before the highest number is read, so that no other writer can use the same number
        // before the insert.
        CTermBaseWriteLock lock(&db);
        long userID = QueryNextIdentifier(&db, "SELECT MAX(UserID)+1 As MinMax from GDUser");
        if (userID < 1)
            userID = 1;
        sql.Format("Parameters P1 TEXT; INSERT INTO GDUser (UserID, Username) VALUES (%ld, p1)", userID);
        // As a parameter the name needs no doubled quotes, so the plain login goes in here.
        ExecuteWithParams(&db, sql, TextParam(login.Left(249)));
        lock.Commit();
        return userID;
    } catch (CDaoException* e) {
        e->Delete();
        return 1;
    }
}

long TermBaseLanguageForCode(CDaoDatabase& db, const CString& code)
{
    CString wanted = code;
    wanted.MakeUpper();
    if (wanted.IsEmpty())
        return 0;
    const long own = GetLCID(wanted, TRUE);
    std::vector<long> present;
    try {
        present = QueryNumbers(db, "SELECT DISTINCT LCID As MinMax FROM GDMain ORDER BY LCID");
    } catch (CDaoException* e) {
        // The list stays empty after a failure, and the answer then rests on the code alone.
        e->Delete();
    }
    // The whole list is searched for the exact language before the family is tried. With 1031 (DE)
    // and 3079 (DE-AT) present and 3079 wanted, a family search alone would stop at 1031, which
    // sorts first.
    for (long lcid : present)
        if (lcid == own)
            return own;
    for (long lcid : present)
        if (Family(GetISOCodeFromLCID(lcid)) == Family(wanted))
            return lcid;
    if (own > 0)
        return own;
    const long family = GetLCID(Family(wanted), FALSE);
    return family > 0 ? family : 0;
}

BOOL ShowLanguagesToUser(CDaoDatabase& db, long userID, long sourceLCID, long targetLCID)
{
    try {
        // When both languages are the same, the second pass finds the row the first one added and
        // skips it.
        for (long lcid : {sourceLCID, targetLCID}) {
            CString sql;
            sql.Format("SELECT LCID As MinMax FROM GDLanguages WHERE UserID = %ld AND LCID = %ld", userID, lcid);
            if (!QueryNumbers(db, sql).empty())
                continue;
            // Asked anew for each missing language, so the second counts the row just added: after
            // a highest order of 4 the two get 5 and 6.
            sql.Format("SELECT MAX(LanguageOrder)+1 As MinMax FROM GDLanguages WHERE UserID = %ld", userID);
            const long order = QueryNextIdentifier(&db, sql);
            if (order < 0)
                return FALSE; // shown already
            sql.Format("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (%ld, %ld, %ld)", userID, lcid,
                       order < 1 ? 1 : order);
            db.Execute(sql);
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    return TRUE;
}
