// Reading a language pair's rows in slices. Each slice is a read unit that
// takes the change stamp with its rows; the slices go on by the rows' key
// (concept, language, number), so a row is never read twice. Rows saved or
// deleted between two slices would be lost or kept stale: a slice that finds
// the stamp moved starts the read over.
#include "tbtermrows.h"

#include "dao/dao.h"
#include "dao/rowreader.h"
#include "tbserverunit.h"

namespace {

// The rows of the pair after the row after (all when NULL), in key order;
// limit rows at most when not 0. The key condition repeats ConceptID as a
// range of its own, so that each slice seeks in the key's index instead of
// walking it from the start.
CString TermRowsQuery(long sourceLCID, long targetLCID, const TermRow* after, long limit)
{
    CString top, pair, key;
    if (limit > 0)
        top.Format("TOP %ld ", limit);
    pair.Format("(LCID = %ld OR LCID = %ld)", sourceLCID, targetLCID);
    if (after != NULL)
        key.Format(" AND ConceptID >= %ld AND (ConceptID > %ld OR LCID > %ld OR (LCID = %ld AND LangIndex > %ld))",
                   after->conceptID, after->conceptID, after->lcid, after->lcid, after->langIndex);
    return "SELECT " + top + "ConceptID, LCID, LangIndex, GDString FROM GDMain WHERE " + pair + key +
           " ORDER BY ConceptID, LCID, LangIndex";
}

// Appends the rows of the query; how many.
size_t AppendRows(CDaoDatabase& db, const CString& sql, std::vector<TermRow>& rows)
{
    // Read once, front to back: a snapshot would copy every row first.
    const size_t before = rows.size();
    CDaoRowReader reader(&db, sql);
    while (reader.Next())
        rows.push_back(TermRow{reader.GetLong(0), reader.GetLong(1), reader.GetLong(2), reader.GetText(3)});
    return rows.size() - before;
}

// The rows in slices; FALSE when the file changed between two of them.
bool ReadSlices(CDaoDatabase& db, long sourceLCID, long targetLCID, const std::function<void()>& afterSlice,
                TermRowsRead& read)
{
    read.rows.clear();
    for (bool first = true;; first = false) {
        size_t count = 0;
        {
            CServerUnit unit(db, CServerUnit::Kind::Read);
            const ULONGLONG stamp = db.GetChangeStamp();
            if (first)
                read.stamp = stamp;
            else if (stamp != read.stamp) {
                unit.Commit();
                return false;
            }
            const TermRow* after = read.rows.empty() ? NULL : &read.rows.back();
            count = AppendRows(db, TermRowsQuery(sourceLCID, targetLCID, after, kTermRowSlice), read.rows);
            unit.Commit();
        }
        if (afterSlice)
            afterSlice();
        if (count < static_cast<size_t>(kTermRowSlice))
            return true;
    }
}

} // namespace

std::vector<TermRow> ReadTermRows(CDaoDatabase& db, long sourceLCID, long targetLCID)
{
    std::vector<TermRow> rows;
    AppendRows(db, TermRowsQuery(sourceLCID, targetLCID, NULL, 0), rows);
    return rows;
}

TermRowsRead ReadTermRowsInSlices(CDaoDatabase& db, long sourceLCID, long targetLCID,
                                  const std::function<void()>& afterSlice)
{
    TermRowsRead read{{}, 0};
    for (int attempt = 0; attempt <= kTermRowRestarts; ++attempt)
        if (ReadSlices(db, sourceLCID, targetLCID, afterSlice, read))
            return read;
    // Changed all the time: one read, which holds the file longer but keeps
    // every save out until it ends.
    CServerUnit unit(db, CServerUnit::Kind::Read);
    read.stamp = db.GetChangeStamp();
    read.rows = ReadTermRows(db, sourceLCID, targetLCID);
    unit.Commit();
    return read;
}
